#pragma once

#include <QFrame>
#include <QStringList>

class QListWidget;

// The chooser of the clipboard history: a popup list at the mouse cursor whose chosen entry
// the window pastes into its current text editor.
class ClipboardHistoryPopup : public QFrame
{
    Q_OBJECT

public:
    explicit ClipboardHistoryPopup(QWidget *parent);

    void showEntries(const QStringList &entries, const QPoint &point);
    void chooseCurrent();
    static QString entryLabel(const QString &entry);
    QListWidget *list() const { return m_list; }

signals:
    void chosen(const QString &text);

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QListWidget *m_list = nullptr;
    // One Enter or double click reaches the list and the popup: only the first one chooses.
    bool m_choosing = false;
};
