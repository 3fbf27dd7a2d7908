#pragma once

#include <QColor>
#include <QList>
#include <QModelIndex>
#include <QString>

class FileTreeDelegate;
class FlatFileModel;
class QAction;
class QFileSystemModel;
class QMenu;
class QSortFilterProxyModel;
class QTabWidget;
class QToolButton;
class QTreeView;

// What the file tree controller needs of its window. The main window implements it;
// any widget it does not have yet may be answered with null.
class IFileTreeHost
{
public:
    struct TabRef
    {
        QTabWidget *tabs = nullptr;
        int index = -1;
    };

    virtual ~IFileTreeHost() = default;

    virtual QTreeView *fileTreeView() const = 0;
    virtual QFileSystemModel *fileSystemModel() const = 0;
    // The version-control proxy over the file-system model.
    virtual QSortFilterProxyModel *statusProxy() const = 0;
    virtual FlatFileModel *flatFileModel() const = 0;
    virtual FileTreeDelegate *fileTreeDelegate() const = 0;
    virtual QToolButton *viewModeButton() const = 0;
    virtual QMenu *sortMenu() const = 0;
    virtual QAction *showHiddenAction() const = 0;
    virtual QAction *collapseAllAction() const = 0;
    virtual bool isExplorerWindow() const = 0;
    // The folder a "New" command started from a folder's menu is running for, or empty.
    virtual QString explicitTargetFolder() const = 0;

    virtual void showStatusMessage(const QString &text, int milliseconds) = 0;
    virtual void saveSession() = 0;
    virtual void showExplorerHome() = 0;
    // ExplorerNavController::watchSelection and ::refreshNavBar, through the window.
    virtual void rebindTreeSelection() = 0;
    virtual void updateExplorerBar() = 0;
    // Refreshes the version-control status when the window has a repository.
    virtual void refreshGitStatus() = 0;

    // Operations of the version-control proxy.
    virtual void setProxySort(int key, bool descending) = 0;
    virtual void setProxyHideDotNames(bool hide) = 0;
    virtual bool isBundleFolder(const QModelIndex &proxyIndex) const = 0;

    // Tabs of every pane, in pane order.
    virtual QList<TabRef> allTabs() const = 0;
    virtual QString tabDocumentPath(QTabWidget *tabs, int index) const = 0;
    virtual QColor tabColor(QTabWidget *tabs, int index) const = 0;
    virtual void setTabColor(QTabWidget *tabs, int index, const QColor &color) = 0;
};
