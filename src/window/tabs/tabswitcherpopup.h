#pragma once

#include <QListWidget>
#include <QPointer>

class QTabWidget;

// The list of a pane's tabs, most recently used first, shown over the pane while Ctrl is
// held after Ctrl+Tab.
class TabSwitcherPopup : public QListWidget
{
    Q_OBJECT

public:
    explicit TabSwitcherPopup(QWidget *window);

    void showFor(QTabWidget *tabWidget, const QList<QWidget *> &pages, int row);
    QTabWidget *tabWidget() const { return m_tabWidget; }
    QWidget *pageAt(int row) const;

private:
    QPointer<QTabWidget> m_tabWidget;
    QList<QPointer<QWidget>> m_entries;
};
