#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Lets the user pick a diagram template from the gallery, search it and see it drawn; the
// caller inserts selectedBlock() when the dialog is accepted.
class MermaidPickerDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MermaidPickerDialog(QWidget *parent = nullptr);

    // The chosen template as a whole fenced diagram block.
    QString selectedBlock() const;
    int selectedId() const { return m_selectedId; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void populate();
    void applyFilter(const QString &text);
    void refreshPreview();

    QLineEdit *m_searchEdit = nullptr;
    QTreeWidget *m_tree = nullptr;
    QLabel *m_previewLabel = nullptr;
    QLabel *m_hintLabel = nullptr;
    QPushButton *m_insertButton = nullptr;
    int m_selectedId = 0;
};
