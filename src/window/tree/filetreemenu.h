#pragma once

#include <QObject>

class MainWindow;
class QMenu;
class QPoint;
class QTreeView;

// The context menu of the window's file tree: open, colour, copy the name or path, new
// items in the folder, reveal and refresh.
class FileTreeMenu : public QObject
{
    Q_OBJECT

public:
    FileTreeMenu(MainWindow *window, QTreeView *tree);

    // Runs the menu for the item under `pos` (the tree's viewport coordinates).
    void show(const QPoint &pos);
    // Fills the menu for the item at `pos`; an empty place gets the folder entries only.
    void fill(QMenu *menu, const QPoint &pos);

private:
    MainWindow *m_window;
    QTreeView *m_tree;
};
