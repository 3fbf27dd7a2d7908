#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class MainWindow;
class QMenu;
class QPoint;
class QTreeView;

// The context menus of the window's file tree: the menu of the items under the pointer,
// the menu of the blank area below them and the menu of the root row above the tree.
class FileTreeMenu : public QObject
{
    Q_OBJECT

public:
    FileTreeMenu(MainWindow *window, QTreeView *tree);

    // Runs the menu for the item under `pos` (the tree's viewport coordinates), or the
    // blank-area menu when no item is there.
    void show(const QPoint &pos);
    // Runs the root row's menu; `pos` is in the root row's viewport coordinates.
    void showRootRow(const QPoint &pos);
    // Fills the menu for the item at `pos`; an empty place gets the blank-area menu.
    void fill(QMenu *menu, const QPoint &pos);
    void fillBlankAreaMenu(QMenu *menu);
    void fillRootRowMenu(QMenu *menu);

    // The entries that take items out of the cloud sync or put them back, and the sync
    // folder's trash. Empty until the cloud sync registers them; the menu then has none.
    using SyncItems = std::function<void(
        QMenu *menu, MainWindow *window, const QString &clicked, const QStringList &selection)>;
    static SyncItems &syncExclusionItems();

private:
    void addCreateEntries(QMenu *menu);
    QString menuRoot() const;

    MainWindow *m_window;
    QTreeView *m_tree;
};
