#pragma once

#include <QString>
#include <QStringList>

class FileTreeDelegate;
class QFileSystemModel;
class QLineEdit;
class QStackedWidget;
class QStandardItemModel;
class QToolButton;
class QTreeView;

// The navigation history the window keeps for its explorer navigation.
struct ExplorerNavState
{
    QStringList history; // absolute "/" paths; empty string = "Este computador"
    int index = -1;
    bool navigating = false;
};

// What the explorer navigation reads and drives in its window. Widgets a window does
// not have (the bar of workspace windows) are answered with null.
class IExplorerNavHost
{
public:
    virtual ~IExplorerNavHost() = default;

    virtual ExplorerNavState &navState() = 0;
    virtual QToolButton *backButton() const = 0;
    virtual QToolButton *forwardButton() const = 0;
    virtual QToolButton *upButton() const = 0;
    virtual QStackedWidget *pathStack() const = 0;
    virtual QLineEdit *pathField() const = 0;
    // BreadcrumbBar::setSegments of the window's breadcrumb.
    virtual void setBreadcrumbSegments(const QStringList &labels, const QStringList &paths) = 0;
    virtual QTreeView *rootRowView() const = 0;
    virtual QStandardItemModel *rootRowModel() const = 0;
    virtual QTreeView *fileTreeView() const = 0;
    virtual QFileSystemModel *fileSystemModel() const = 0;
    virtual FileTreeDelegate *fileTreeDelegate() const = 0;

    // SessionController::setRoot of the window.
    virtual void setTreeRoot(const QString &folder) = 0;
    virtual QString newItemTargetFolder() const = 0;
    virtual bool isFlatListShown() const = 0;
    virtual bool isExplorerWindow() const = 0;
    // The cloud sync indicator of the root; false when the window has none.
    virtual bool syncIndicator(int *state, QString *status, QString *detail) const = 0;
    // The file of the current tab, empty when the tab shows none.
    virtual QString currentTabPath() const = 0;
    // Checks the sidebar's "Explorador" button and shows page 0 of the sidebar stack.
    virtual void showSidebarExplorerPage() = 0;
};
