#include "window/mainwindow.h"

#include "app/config/appconfig.h"
#include "app/config/features.h"
#include "app/files/pathutil.h"
#include "git/status/gitstatusseam.h"
#include "window/fileops/explorernavcontroller.h"
#include "window/session/sessioncontroller.h"
#include "window/tabs/breadcrumbbar.h"
#include "window/tabs/tesseltabbar.h"
#include "window/tabs/tesseltabwidget.h"
#include "window/tree/filetreecontroller.h"
#include "window/tree/filetreedelegate.h"
#include "window/tree/gitstatusproxymodel.h"

#include <QApplication>
#include <QDir>
#include <QFileSystemModel>
#include <QMenu>
#include <QSortFilterProxyModel>
#include <QTimer>

// ---- the workspace

QString MainWindow::rootPath() const
{
    return m_fsModel ? m_fsModel->rootPath() : QString();
}

QString MainWindow::workspaceRoot() const
{
    return rootPath();
}

// The model's root. The session controller calls it first when it points the window at a
// folder; the explorer navigation calls it alone, so the root row and title follow here.
void MainWindow::setTreeRoot(const QString &folder)
{
    const QString absolute = folder.isEmpty() ? QString() : pathutil::cleanAbsolute(folder);
    m_rootPath = absolute;
    m_loadedFolders.clear();
    m_fsModel->setRootPath(absolute);
    m_fsModel->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    m_fileTreeController->applyViewMode();
    if (!m_closing)
        explorerNav()->refreshRootRow();
    updateTitle();
}

void MainWindow::setCurrentRoot(const QString &folder)
{
    m_rootPath = folder.isEmpty() ? QString() : pathutil::cleanAbsolute(folder);
}

void MainWindow::setTreeDelegateRoot(const QString &text)
{
    if (m_treeDelegate)
        m_treeDelegate->setBadgeRoot(text);
}

void MainWindow::refreshExplorerNav()
{
    if (m_closing)
        return;
    explorerNav()->refreshRootRow();
    explorerNav()->refreshNavBar();
}

bool MainWindow::switchWorkspace(const QString &folder)
{
    const QString target = pathutil::cleanAbsolute(folder);
    if (target.isEmpty())
        return true;
    // The explorer window keeps its loose files and no folder session: it only moves.
    if (m_mode == Explorer) {
        explorerNav()->navigateTo(target);
        return true;
    }
    return session()->openWorkspace(target);
}

void MainWindow::addRecentFile(const QString &path)
{
    if (path.isEmpty())
        return;
    session()->addRecentFile(path);
}

void MainWindow::rebuildRecentFilesMenu()
{
    session()->rebuildRecentFilesMenu();
}

void MainWindow::rebuildRecentWorkspacesMenu()
{
    session()->rebuildRecentFoldersMenu();
}

QMenu *MainWindow::recentFilesMenu()
{
    return m_recentFilesMenu;
}

QMenu *MainWindow::recentFoldersMenu()
{
    return m_recentFoldersMenu;
}

void MainWindow::setRecentMenus(QMenu *files, QMenu *folders)
{
    m_recentFilesMenu = files;
    m_recentFoldersMenu = folders;
    session()->rebuildRecentFilesMenu();
    session()->rebuildRecentFoldersMenu();
}

bool MainWindow::anyExplorerWindowOpen()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<MainWindow *>(widget);
        if (window && window->isExplorer())
            return true;
    }
    return false;
}

// The file tree's settings changed: the folder's session keeps them at once. The explorer
// window writes its own session only when it closes.
void MainWindow::saveSession()
{
    if (m_mode == Explorer || !m_constructed || m_closing)
        return;
    session()->saveSession();
}

void MainWindow::exportWorkspaceZip()
{
    session()->exportWorkspaceCopy();
}

void MainWindow::moveWorkspaceFolder()
{
    session()->moveWorkspaceFolder();
}

FileTreeState MainWindow::fileTreeState() const
{
    FileTreeState state;
    state.viewMode = m_fileTreeController->mode();
    state.showHidden = m_fileTreeController->showHidden();
    state.sortKey = m_fileTreeController->sortKey();
    state.sortDescending = m_fileTreeController->sortDescending();
    QJsonObject stored;
    m_fileTreeController->writeSession(stored);
    const QJsonObject colours = stored.value(QStringLiteral("fileColors")).toObject();
    for (auto it = colours.constBegin(); it != colours.constEnd(); ++it)
        state.fileColors.insert(it.key(), QColor(it.value().toString()));
    return state;
}

void MainWindow::setFileTreeState(const FileTreeState &state)
{
    m_fileTreeController->restoreState(
        state.viewMode, state.showHidden, state.fileColors, state.sortKey, state.sortDescending);
}

void MainWindow::applyTreeState()
{
    m_fileTreeController->applyHiddenFilter();
    setProxySort(m_fileTreeController->sortKey(), m_fileTreeController->sortDescending());
    m_fileTreeController->syncControls();
    m_fileTreeController->refreshView();
    m_fileTreeController->rebuildTabColors();
}

bool MainWindow::terminalFeatureEnabled() const
{
    return features::isEnabled(Feature::Terminal);
}

bool MainWindow::aiChatFeatureEnabled() const
{
    return AppConfig::instance().featureVaultChat;
}

bool MainWindow::isEnabledForPath(const QString &path) const
{
    return features::isEnabledByName(path);
}

// ---- what the file tree and the explorer navigation ask of the window

QSortFilterProxyModel *MainWindow::statusProxy() const
{
    return m_statusProxy;
}

void MainWindow::showExplorerHome()
{
    if (m_sidebarTabs.isEmpty())
        return;
    m_sidebarTabs.first()->setChecked(true);
    m_sidebarStack->setCurrentIndex(0);
}

void MainWindow::showSidebarExplorerPage()
{
    showExplorerHome();
}

void MainWindow::rebindTreeSelection()
{
    if (!m_closing)
        explorerNav()->watchSelection();
}

void MainWindow::updateExplorerBar()
{
    if (!m_closing)
        explorerNav()->refreshNavBar();
}

void MainWindow::setProxySort(int key, bool descending)
{
    static_cast<GitStatusProxyModel *>(m_statusProxy)->setSortOrder(key, descending);
}

void MainWindow::setProxyHideDotNames(bool hide)
{
    static_cast<GitStatusProxyModel *>(m_statusProxy)->setHideDotFiles(hide);
}

bool MainWindow::isBundleFolder(const QModelIndex &proxyIndex) const
{
    return static_cast<GitStatusProxyModel *>(m_statusProxy)->isBundle(proxyIndex);
}

// The tree's version-control colours follow the repository of its root folder; the status
// is asked again, shortly after, whenever the tree sees files change.
void MainWindow::wireGitStatus(GitStatusProxyModel *proxy)
{
    auto *status = new GitStatusSeam(this);
    status->setObjectName(QStringLiteral("treeGitStatus"));
    auto *again = new QTimer(this);
    again->setSingleShot(true);
    again->setInterval(700);
    connect(again, &QTimer::timeout, status, &GitStatusSeam::refresh);
    connect(status,
            &GitStatusSeam::statusReady,
            proxy,
            [this, proxy](const QHash<QString, QString> &map, const QString &topLevel) {
                proxy->setStatus(
                    GitStatusProxyModel::rebaseStatus(map, topLevel, m_fsModel->rootPath()));
            });
    connect(status, &GitStatusSeam::statusUnavailable, proxy, &GitStatusProxyModel::clearStatus);
    connect(m_fsModel, &QFileSystemModel::rootPathChanged, status, [status](const QString &root) {
        status->setFolder(root);
    });
    auto later = [again] {
        again->start();
    };
    connect(m_fsModel, &QAbstractItemModel::rowsInserted, again, later);
    connect(m_fsModel, &QAbstractItemModel::rowsRemoved, again, later);
    connect(m_fsModel, &QFileSystemModel::fileRenamed, again, later);
    connect(m_fsModel, &QAbstractItemModel::dataChanged, again, later);
}

void MainWindow::refreshGitStatus()
{
    if (auto *status = findChild<GitStatusSeam *>(QStringLiteral("treeGitStatus")))
        status->refresh();
}

QList<IFileTreeHost::TabRef> MainWindow::allTabs() const
{
    QList<TabRef> out;
    for (QTabWidget *tabs : editorPanes()) {
        for (int i = 0; i < tabs->count(); ++i)
            out << TabRef{tabs, i};
    }
    return out;
}

QString MainWindow::tabDocumentPath(QTabWidget *tabs, int index) const
{
    return tabs ? tabDocumentPath(tabs->widget(index)) : QString();
}

QColor MainWindow::tabColor(QTabWidget *tabs, int index) const
{
    TesselTabBar *bar = TesselTabWidget::barOf(tabs);
    return bar ? bar->tabColor(index) : QColor();
}

void MainWindow::setTabColor(QTabWidget *tabs, int index, const QColor &color)
{
    if (TesselTabBar *bar = TesselTabWidget::barOf(tabs))
        bar->setTabColor(index, color);
}

void MainWindow::setBreadcrumbSegments(const QStringList &labels, const QStringList &paths)
{
    if (auto *crumbs = qobject_cast<BreadcrumbBar *>(m_breadcrumb))
        crumbs->setSegments(labels, paths);
}

QString MainWindow::newItemTargetFolder() const
{
    if (!m_currentFolderText.isEmpty())
        return m_currentFolderText;
    const QString folder = m_fileTreeController->targetFolder();
    return folder.isEmpty() ? rootPath() : folder;
}

bool MainWindow::isFlatListShown() const
{
    return m_fileTreeController->isListShown();
}

bool MainWindow::syncIndicator(int *state, QString *status, QString *detail) const
{
    Q_UNUSED(state);
    Q_UNUSED(status);
    Q_UNUSED(detail);
    return false;
}

QString MainWindow::currentTabPath() const
{
    return tabDocumentPath(currentTabPage());
}
