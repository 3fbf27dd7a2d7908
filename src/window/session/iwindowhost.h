#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class EdgeDropZone;
class IHostedEditor;
class PaneManager;
class QMenu;
class QPoint;
class QSplitter;
class QTabWidget;
class QWidget;
class Store;
class TesselTabBar;
class TesselTabWidget;

// The file tree's state that the window session keeps.
struct FileTreeState
{
    int viewMode = 0; // 0 to 2; 2 the flat list
    bool showHidden = false;
    int sortKey = 0; // 0 name, 1 modified, 2 size, 3 type
    bool sortDescending = false;
    QHash<QString, QColor> fileColors;
};

// What the pane manager and the session controller need of their window. The main window
// implements it; every operation without a body here defaults to doing nothing (or to the
// plain answer given), so a window can grow into it one subsystem at a time.
class IWindowHost
{
public:
    virtual ~IWindowHost() = default;

    // The grid. The rows splitter, the first row and the main pane always exist.
    virtual QWidget *hostWindow() = 0;
    virtual QSplitter *paneRows() = 0;
    virtual QSplitter *firstRow() = 0;
    virtual TesselTabWidget *mainTabWidget() = 0;
    virtual PaneManager *paneManager() = 0;
    virtual Store *store() = 0;
    virtual QSplitter *terminalArea() { return nullptr; }
    virtual TesselTabWidget *terminalTabWidget() { return nullptr; }
    virtual QWidget *editorContainer() { return nullptr; }
    virtual EdgeDropZone *terminalDropZone() { return nullptr; }
    virtual EdgeDropZone *terminalSideDropZone() { return nullptr; }
    virtual EdgeDropZone *mainPaneDropZone() { return nullptr; }
    // The pane that receives new tabs; null means the main pane.
    virtual TesselTabWidget *activePane() = 0;
    virtual void setActivePane(TesselTabWidget *pane) = 0;
    virtual bool isDestroying() const { return false; }
    virtual int sideBarWidth() const { return 0; }
    virtual void showStatusMessage(const QString &text, int timeoutMs);

    // Panes and tabs.
    virtual void watchPaneTabs(TesselTabWidget *pane) { (void)pane; }
    virtual void connectTabBar(TesselTabWidget *pane) { (void)pane; }
    virtual void showTabBarContextMenu(TesselTabBar *bar, const QPoint &pos);
    // Closes one tab after its save prompt; false when the user cancels.
    virtual bool closeTabAt(TesselTabWidget *pane, int index);
    virtual bool confirmClosePage(QWidget *page);
    // Builds the view of a lazy tab that became current.
    virtual void onPaneCurrentChanged(QTabWidget *pane, int index);
    virtual void updateActionStates() {}
    virtual void refreshTabStatus() {}
    virtual void scheduleTabRefresh() {}
    virtual void updateScrollSync() {}
    virtual void forgetIdleTracking(QWidget *page) { (void)page; }
    virtual QString tabDocumentPath(QWidget *page);
    virtual void forgetClosedPath(const QString &path) { (void)path; }
    virtual TesselTabWidget *showTerminalArea() { return terminalTabWidget(); }
    virtual QList<TesselTabWidget *> terminalPanes();
    virtual IHostedEditor *currentHostedEditor() { return nullptr; }
    virtual void wireSplitEditor(IHostedEditor *editor) { (void)editor; }
    virtual QList<QTabWidget *> allTabWidgets();
    virtual QTabWidget *paneOf(QWidget *page);

    // Opening what a session names.
    virtual QString rootPath() const = 0;
    virtual bool isExplorerWindow() const { return false; }
    // Appends a lazy tab to the main pane; returns its index.
    virtual int openInMainPane(const QString &path);
    virtual QWidget *openScratchpad(const QString &text, bool makeCurrent);
    virtual bool isScratchpad(QWidget *page) const;
    virtual QString scratchpadText(QWidget *page) const;
    virtual bool openDbObjectFromKey(const QString &key, bool restoring, int insertAt);
    virtual void openZucConnection(const QString &path, bool restoreScripts);
    virtual void noteCurrentView(QWidget *page) { (void)page; }
    virtual void updateTitle() {}
    virtual void refreshTreeOpenMarks() {}
    virtual void openInTab(const QString &path, int mode);
    virtual void requestOpenWorkspacePath(const QString &path) { (void)path; }

    // Feature switches.
    virtual bool terminalFeatureEnabled() const { return true; }
    virtual bool aiChatFeatureEnabled() const { return true; }
    virtual bool isEnabledForPath(const QString &path) const;

    // File tree, search and favourites.
    virtual FileTreeState fileTreeState() const { return {}; }
    virtual void setFileTreeState(const FileTreeState &state) { (void)state; }
    virtual void applyTreeState() {}
    virtual QString searchGlobs() const { return QString(); }
    virtual void setSearchGlobs(const QString &globs) { (void)globs; }
    virtual bool hasFavoritesPanel() const { return false; }
    virtual QStringList favorites() const { return {}; }
    virtual QStringList hiddenRecents() const { return {}; }
    virtual void setFavoritesRoot(const QString &folder) { (void)folder; }
    virtual void setFavorites(const QStringList &paths) { (void)paths; }
    virtual void setHiddenRecents(const QStringList &paths) { (void)paths; }

    // Terminals, as the terminal service's JSON array text.
    virtual bool hasTerminalController() const { return false; }
    virtual QString sessionTerminalsJson() { return QString(); }
    virtual void restoreSessionTerminals(const QString &json) { (void)json; }

    // The AI chat panel while it stands in a pane.
    virtual QWidget *aiChatPanel() { return nullptr; }
    virtual QString aiChatConversationId(QWidget *panel) const;
    virtual bool aiChatHasMessages(QWidget *panel) const;
    virtual QWidget *openAiChatTab(bool activate, QTabWidget *pane);
    virtual bool selectAiConversation(QWidget *panel, const QString &id);

    // Pointing the window at a root folder.
    virtual void setTreeRoot(const QString &folder) { (void)folder; }
    virtual void setTreeDelegateRoot(const QString &text) { (void)text; }
    virtual void refreshExplorerNav() {}
    virtual void setCurrentRoot(const QString &folder) { (void)folder; }
    virtual void setSearchRoot(const QString &folder) { (void)folder; }
    // False when the window has no workspace settings object.
    virtual bool setWorkspaceConfigRoot(const QString &folder);
    // The user's own switches for the folder, never taken from files inside it.
    virtual bool workspaceMcpEnabled() const;
    virtual bool workspaceGitEnabled() const;
    virtual void refreshMcpEntry(const QString &folder) { (void)folder; }
    virtual void vaultRootChanged(const QString &folder) { (void)folder; }
    virtual void checkInterruptedReencryption(const QString &folder) { (void)folder; }
    virtual void refreshWorkspaceChrome() {}
    virtual void setGitRoot(const QString &folder) { (void)folder; }

    // Closing in bulk.
    virtual bool closingAll() const { return m_closingAll; }
    virtual void setClosingAll(bool on) { m_closingAll = on; }
    virtual bool bulkClosing() const { return m_bulkClosing; }
    virtual void setBulkClosing(bool on) { m_bulkClosing = on; }
    // Closes the main pane's tabs from the last to the first; false at the first refusal.
    virtual bool closeAllMainTabs(bool closingAll);

    // Questions to the user.
    virtual QString chooseFolder(const QString &title, const QString &startFolder);
    virtual QString
    chooseSaveFile(const QString &title, const QString &suggested, const QString &filter);
    virtual bool confirmAction(const QString &title, const QString &text, const QString &verb);

    // Recent lists and the workspace copy.
    virtual QMenu *recentFilesMenu() { return nullptr; }
    virtual QMenu *recentFoldersMenu() { return nullptr; }
    virtual void compressToZip(const QString &zipPath,
                               const QList<QPair<QString, QString>> &roots,
                               const QHash<QString, QByteArray> &extraEntries,
                               bool skipPrivate);

private:
    bool m_closingAll = false;
    bool m_bulkClosing = false;
};
