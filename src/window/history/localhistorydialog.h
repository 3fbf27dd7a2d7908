#pragma once

#include <QDialog>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

// The versions the local history keeps of one file: list, preview, restore, compare, copy.
// It only reads the store; what a restore or a comparison does to the tab is the window's.
class LocalHistoryDialog : public QDialog
{
    Q_OBJECT

public:
    explicit LocalHistoryDialog(const QString &filePath, QWidget *parent = nullptr);

signals:
    void restoreRequested(const QString &text);
    void compareRequested(const QString &text);

private:
    void reload();
    void updateSelection();
    void restore();

    QString m_filePath;
    QLabel *m_summary = nullptr;
    QListWidget *m_list = nullptr;
    QPlainTextEdit *m_preview = nullptr;
    QPushButton *m_restoreButton = nullptr;
    QPushButton *m_compareButton = nullptr;
    QPushButton *m_copyButton = nullptr;
};
