#pragma once

#include "academic/creation/inotecreationhost.h"
#include "codeintel/commands/editorcommands.h"
#include "codeintel/symbols/projectsymbolindex.h"
#include "window/codeintel/navhistory.h"
#include "window/fileops/iexplorernavhost.h"
#include "window/fileops/ifiletreehost.h"
#include "window/fileops/memoryhost.h"
#include "window/menus/iwindowcommands.h"
#include "window/session/iwindowhost.h"
#include "window/viewapi/iapphost.h"
#include "workspace/search/searchpanel.h"

#include <QColor>
#include <QDate>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QJsonObject>
#include <QList>
#include <QMainWindow>
#include <QModelIndex>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

class CodeEditor;
class CodeIntelController;
class CommandPaletteController;
class EdgeDropZone;
class EditorTab;
class ExplorerNavController;
class FavoritesPanel;
class FileTreeController;
class FileTreeDelegate;
class FindBar;
class FindDialog;
class ITextTarget;
class IPlainFindTarget;
class FlatFileModel;
class IFileTab;
class GitStatusProxyModel;
class MainWindowMenus;
class MarkdownView;
class FileOpsController;
class GitUiController;
class ScratchpadView;
class TagsPanel;
class QDropEvent;
class QUrl;
class MemoryController;
class AgentContextCommand;
class AgendaService;
class PendingPanel;
class NoteCreationController;
class PaneManager;
class QAction;
class QButtonGroup;
class QFileSystemModel;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QMenu;
class QSortFilterProxyModel;
class QSplitter;
class QStackedWidget;
class QStandardItemModel;
class QTabWidget;
class QTimer;
class QToolButton;
class QTreeView;
class QVBoxLayout;
class SessionController;
class StatusBarController;
class TabContextMenu;
class TesselTabBar;
class TabMruSwitcher;
class TerminalController;
class TerminalWidget;
class TesselTabWidget;
class ViewFactory;
class WindowChrome;
namespace applinks {
struct Link;
}
struct WindowActions;
namespace filekind {
struct Kind;
}

// One tab remembered for reopening.
struct ClosedTab
{
    QString key;
    QJsonObject viewState;
    QColor color;
    bool pinned = false;
};

// The window of one workspace folder (mode 0), or the explorer window that browses the
// disk and holds loose files (mode 1): file tree, tabs, sidebar, activity bar and status
// bar, and the roads by which a path becomes a tab, a tab is saved and closed.
class MainWindow : public QMainWindow,
                   public IAppHost,
                   public IFileTreeHost,
                   public IExplorerNavHost,
                   public MemoryHost,
                   public IWindowHost,
                   public IWindowCommands,
                   public INoteCreationHost
{
    Q_OBJECT

public:
    enum WindowMode { Workspace = 0, Explorer = 1 };
    using Mode = WindowMode;

    static constexpr int kMaxClosedTabs = 10;
    // Explorer, search, version control, file history, pending items, favourites and tags;
    // the pages the subsystems register follow them.
    static constexpr int kOwnSidebarPages = 7;
    static constexpr int kFavoritesPage = 5;
    static constexpr int kStatusMs = 4000;

    explicit MainWindow(const QString &root = QString(),
                        int mode = Workspace,
                        QWidget *parent = nullptr);
    ~MainWindow() override;

    int mode() const { return m_mode; }
    bool isExplorer() const { return m_mode == Explorer; }
    // The root folder of the file tree; empty when there is none.
    QString rootPath() const override;
    // The outline symbols of the window's project, for the pickers and the code editors.
    ProjectSymbolIndex &projectSymbolIndex() { return m_symbolIndex; }

    // ---- IAppHost
    void openInTab(const QString &path, bool preview) override;
    // The application core's form: mode 0 pinned, any other mode preview.
    void openInTab(const QString &path, int mode) override { openInTab(path, mode != 0); }
    void openDiff(const QString &leftText,
                  const QString &leftLabel,
                  const QString &rightText,
                  const QString &rightLabel,
                  const QString &languagePath) override;
    void openAiSettings() override;
    void showHelpTopic(const QString &topic) override;
    QString workspaceRoot() const override;
    bool isWorkspaceWindow() const override { return m_mode != Explorer; }

    // ---- opening
    // A path handed in from outside: a folder becomes the workspace, a file opens in a tab
    // (the window moves to the file's folder only when the file lies outside the root).
    void openPath(const QString &path);
    // Kept for the application core: the same as openPath.
    virtual void openFile(const QString &path);
    void openFileAt(const QString &path, int line);
    virtual void openFileAtLine(const QString &path, int line, int column);
    void moveCaretTo(int line, int column);
    void openPinned(const QString &path);
    void openPathsPinned(const QStringList &paths);
    void openNoteBeside(const QString &path);
    QWidget *createViewFor(const QString &path);
    QWidget *activateTabWhere(const std::function<bool(QWidget *)> &predicate);
    void announceOpenedPath(const QString &path);
    void showTipOnce(const QString &name, const QString &text);
    void trackOpenedPath(const QString &path);
    void revealFolder(const QString &folder);

    // ---- links that views hand to their window
    // A Markdown link: a note or file (relative to the note, else to the root), a web
    // address, or a link of the program's own scheme.
    void openLink(const QString &link, const QString &notePath = QString());
    // Carries out a parsed app link; the text for the user, empty when it was carried out.
    QString handleAppLink(const applinks::Link &link);
    // Opens the file at the "page=" or "line=" item of the anchor.
    void openAnchor(const QString &file, const QString &anchor);
    // A wiki link "[[target#ref|alias]]", resolved off the GUI thread.
    void openWikilink(const QString &link, const QString &linkingNote = QString());
    // ---- ISeamHost: what a file's view asks of the window
    void openAsText(const QString &path) override;
    void openInLargeEditor(const QString &path);
    // "Falha ao abrir" with the reason the file could not be opened.
    void showOpenFailure(const QString &path);
    void openExternally(const QString &path) override;
    void revealInExplorer(const QString &path) override;
    void runExecutable(const QString &path, bool asAdmin) override;

    // ---- tabs and panes
    TesselTabWidget *mainTabWidget() const { return m_mainTabs; }
    QTabWidget *activeTabWidget() const;
    void activatePane(QObject *pane);
    QWidget *currentTabPage() const override;
    bool activatePage(QWidget *page) override;
    bool showSidebarPage(const QString &id) override;
    // ---- side panels on demand (pages 4 and 6 are released after a time off screen)
    TagsPanel *tagsPanel() const;
    // Opens the tags page, re-indexes and selects the tag; an empty tag does nothing.
    void showTagsPage(const QString &tag);
    void refreshTagsPanel();
    int panelReleaseDelay() const { return m_panelReleaseDelay; }
    void setPanelReleaseDelay(int msec) { m_panelReleaseDelay = msec; }
    QWidget *currentPageLoaded();
    CodeEditor *currentCodeEditor() const;
    MarkdownView *currentMarkdownView() const;
    QString currentFilePath() const;
    QList<QTabWidget *> allTabWidgets() override;
    QList<QTabWidget *> editorPanes() const;
    QTabWidget *paneOf(QWidget *view) const;
    QString tabDocumentPath(QWidget *page) const;
    QList<QTabWidget *> bottomPanes() const;
    QWidget *tabForPath(const QString &path);
    // Whether the path, compared by the platform's case rule, is open in some tab other
    // than `except`.
    bool isPathOpenElsewhere(const QString &path, QWidget *except);
    EditorTab *makeEditorTab(CodeEditor *editor);
    CodeEditor *codeEditorAt(int index) const;
    void materializeLazyTab(QTabWidget *tabs, int index);
    void materializeLazyTab(int index);
    int addLazyTab(const QString &path);
    QList<ClosedTab> closedTabs() const { return m_closedTabs; }

    // ---- saving and closing
    void afterSave(const QString &path, bool byUser);
    bool snapshotBeforeSave(const QString &path);
    void snapshotIfNoHistory(const QString &path);
    bool snapshotDiskVersion(const QString &path);
    bool checkSaveAllowed(const QString &path);
    QString askSavePath(const QString &title, const QString &suggestedName, const QString &suffix);
    bool saveViewNow(QWidget *page, bool force);
    void saveAll();
    bool closeTabAt(QTabWidget *tabs, int index);
    bool confirmCloseTab(QWidget *page);
    bool confirmCloseTabAt(int index);
    bool closeAllTabs(bool skipScratchpadQuestion) override;
    void onTabClosed(const QString &key);
    int snapshotModifiedTabs();
    void updateStatusRefreshTimer();
    bool skipSavePrompts() const { return m_skipSavePrompts; }

    // The questions the window asks; tests replace them. The save question answers
    // QMessageBox::Save, Discard or Cancel; the path question an absolute path or empty.
    std::function<int(QWidget *page, const QString &title)> askSaveChanges;
    std::function<QString(const QString &title, const QString &dir, const QString &filter)>
        askSaveFileName;
    // Whether an existing file may be replaced by a save-as.
    std::function<bool(const QString &path)> confirmOverwrite;

    // ---- title and action states
    void updateTitle() override;
    static QString formatTitle(const QString &format,
                               const QString &space,
                               const QString &file,
                               const QString &path,
                               const QString &product);
    void updateActionStates() override;
    void refreshStatusForTab();
    void showStatus(const QString &text, int timeoutMs) override;

    // ---- sidebar
    QWidget *buildActivityBar();
    QWidget *buildSidebar(QWidget *parent);
    QString sidebarPageTitle(int page) const;
    void onSidebarPageChanged(int page);
    void setSidebarVisible(bool visible);
    int sidebarWidth() const;
    QWidget *sidebar() const { return m_sidebar; }
    QWidget *activityBar() const { return m_activityBar; }
    QStackedWidget *sidebarStack() const { return m_sidebarStack; }
    // The pending page's panel while it exists (page 4); null before its first showing.
    PendingPanel *pendingPanel() const;
    // The process's agenda, handed to the pending panel; may be null.
    void setAgendaService(AgendaService *agenda);
    QTreeView *fileTree() const { return m_fileTree; }
    FileTreeController *fileTreeController() const { return m_fileTreeController; }
    // Shows a path in the file tree when it lies in the workspace, else in the system's
    // file manager.
    void revealPath(const QString &path);

    // ---- favourites (the sidebar's favourites page)
    FavoritesPanel *favoritesPanel() const { return m_favoritesPanel; }
    bool isFavorite(const QString &path) const;
    // Whether menus offer pinning: a workspace window with its favourites panel.
    bool offersFavorites() const;
    // Unpins a pinned path, else pins it.
    void toggleFavorite(const QString &path);
    // Hands the paths of the open tabs to the favourites panel as its recent group.
    void refreshFavoriteRecents();

    // ---- INoteCreationHost: what note creation asks of the window
    QMainWindow *creationWindow() override { return this; }
    QString targetFolder() const override { return newItemTargetFolder(); }
    void selectInTree(const QString &path) override;
    void renameSelectedInline() override;
    QList<QWidget *> mainTabPages() const override;
    QWidget *codeEditorOf(QWidget *page) const override;
    InlineRenameHandler inlineRenameHandler() const override { return m_inlineRenameHandler; }
    // Set by a side panel's creation menu while one of its actions runs.
    void setInlineRenameHandler(InlineRenameHandler handler)
    {
        m_inlineRenameHandler = std::move(handler);
    }
    // Fills a side panel's create menu: each entry creates in the folder that `folder`
    // answers (nothing when it answers empty), offers the new file to `handler` instead of
    // the tree's inline rename, and calls `after` once the command ran.
    void fillCreateMenu(QMenu *menu,
                        std::function<QString()> folder,
                        InlineRenameHandler handler,
                        std::function<void()> after);
    // Adds the merge attribute lines of the record files to the ".gitattributes" of `root`,
    // when they are missing; never reports.
    static void ensureNdjsonMergeAttributes(const QString &root);
    void setFocusEditorAfterRename(bool on) override { m_focusEditorAfterRename = on; }
    QHash<QString, QByteArray> &bornFiles() override { return m_bornFiles; }
    QHash<QString, BornTemplate> &bornFromTemplate() override { return m_bornFromTemplate; }

    // ---- lazily made controllers
    MemoryController *memoryController();
    ExplorerNavController *explorerNav();
    FileOpsController *fileOps();
    // The version control requests of the tree (ignore rules), for the tree's repository.
    GitUiController *gitUi();
    // The one entry of every rename or move of a workspace path, whoever made it: tabs,
    // attachment folders, note titles, wiki links and canvases follow. Ignored while closing.
    void onPathRenamed(const QString &oldPath, const QString &newPath);
    // Replaces the tab's view when the path now calls for another kind of view; false when
    // the tab stays as it was.
    bool reopenWithMatchingView(QTabWidget *tabs, int index, const QString &path);
    // The title of a note created from a template moments ago follows its new name, as long
    // as nobody edited it. Consumes the creation records of the old path.
    void retitleNewNote(const QString &oldPath, const QString &newPath, const QByteArray &bytes);
    // Copies or moves dropped files into a folder of the tree; moves are followed as renames.
    bool dropFilesInto(const QList<QUrl> &urls, const QString &folder, bool move);
    // The tree's selected paths, distinct, without those inside another selected folder.
    QStringList selectedTreePaths() const;
    // The file tools of the tree's menu: batch rename, joining files and splitting one.
    void openBatchRename(const QString &folder, const QStringList &files);
    void openMergeFiles(const QString &folder, const QStringList &files);
    void openSplitFile(const QString &path);
    // F2 and Delete of the tree, also offered by its context menu.
    QAction *treeRenameAction() const { return m_renameAction; }
    QAction *treeTrashAction() const { return m_deleteAction; }
    ViewFactory *viewFactory();
    NoteCreationController *noteCreation() override;
    AgentContextCommand *agentContextCommand();

    // ---- the workspace
    void setTreeRoot(const QString &folder) override;
    // Brings the companion program's entry in the folder's ".mcp.json" up to date.
    void refreshMcpEntry(const QString &folder) override;
    // Makes the folder the window's workspace, closing the open tabs first; false when the
    // user keeps the current folder.
    bool switchWorkspace(const QString &folder);
    void addRecentFile(const QString &path);
    static bool anyExplorerWindowOpen();

    // ---- IFileTreeHost
    QTreeView *fileTreeView() const override { return m_fileTree; }
    QFileSystemModel *fileSystemModel() const override { return m_fsModel; }
    QSortFilterProxyModel *statusProxy() const override;
    FlatFileModel *flatFileModel() const override { return m_flatModel; }
    FileTreeDelegate *fileTreeDelegate() const override { return m_treeDelegate; }
    QToolButton *viewModeButton() const override { return m_viewModeButton; }
    QMenu *sortMenu() const override { return m_sortMenu; }
    QAction *showHiddenAction() const override { return m_showHiddenAction; }
    QAction *collapseAllAction() const override { return m_collapseAllAction; }
    bool isExplorerWindow() const override { return m_mode == Explorer; }
    QString explicitTargetFolder() const override { return m_currentFolderText; }
    void showStatusMessage(const QString &text, int milliseconds) override;
    void saveSession() override;
    void showExplorerHome() override;
    void rebindTreeSelection() override;
    void updateExplorerBar() override;
    void refreshGitStatus() override;
    void setProxySort(int key, bool descending) override;
    void setProxyHideDotNames(bool hide) override;
    bool isBundleFolder(const QModelIndex &proxyIndex) const override;
    QList<TabRef> allTabs() const override;
    QString tabDocumentPath(QTabWidget *tabs, int index) const override;
    QColor tabColor(QTabWidget *tabs, int index) const override;
    void setTabColor(QTabWidget *tabs, int index, const QColor &color) override;

    // ---- IExplorerNavHost
    ExplorerNavState &navState() override { return m_navState; }
    QToolButton *backButton() const override { return m_navBack; }
    QToolButton *forwardButton() const override { return m_navForward; }
    QToolButton *upButton() const override { return m_navUp; }
    QStackedWidget *pathStack() const override { return m_navStack; }
    QLineEdit *pathField() const override { return m_navPathField; }
    void setBreadcrumbSegments(const QStringList &labels, const QStringList &paths) override;
    QTreeView *rootRowView() const override { return m_rootRow; }
    QStandardItemModel *rootRowModel() const override { return m_rootRowModel; }
    QString newItemTargetFolder() const override;
    bool isFlatListShown() const override;
    bool syncIndicator(int *state, QString *status, QString *detail) const override;
    QString currentTabPath() const override;
    void showSidebarExplorerPage() override;

    // ---- MemoryHost
    QWidget *hostWindow() override { return this; }
    void notifyReloaded(const QString &path) override;
    void runAfterSaveHooks(const QString &path, bool explicitSave) override;
    void closeTabsUnder(const QString &path) override;
    void openDiff(const QString &leftText,
                  const QString &leftLabel,
                  const QString &rightText,
                  const QString &rightLabel) override;
    bool isPinned(QTabWidget *tabs, int index) override;
    QString documentPathOf(QWidget *page) override;
    bool featureEnabledFor(const QString &path) override;
    QWidget *releasePage(QTabWidget *tabs,
                         int index,
                         const QString &key,
                         const QJsonObject &viewState) override;
    PageKind kindOf(QWidget *page) override;
    bool isBlockEditing(QWidget *page) override;
    // An asked-for save writes the open block with the note, as closing its bar would.
    void applyOpenBlock(QWidget *page);
    QString filePathOf(QWidget *page) override;
    bool isModified(QWidget *page) override;
    void setModified(QWidget *page, bool modified) override;
    bool save(QWidget *page, QString *error) override;
    bool keepLoaded(QWidget *page) override;
    QJsonObject viewState(QWidget *page) override;
    void applyViewState(QWidget *page, const QJsonObject &state) override;
    QWidget *editorWidgetOf(QWidget *page) override;
    QString currentText(QWidget *page) override;
    QString diskText(QWidget *page) override;
    void setDiskText(QWidget *page, const QString &text) override;
    int encodingOf(QWidget *page) override;
    bool reloadFromDisk(QWidget *page) override;
    void applyMergedText(QWidget *page, const QString &text) override;
    bool isMonitoring(QWidget *page) override;

    // ---- scratchpads: text tabs without a file, kept in the window session
    ScratchpadView *createScratchpad(const QString &text, bool activate);
    void newScratchpad();
    void saveScratchpad(ScratchpadView *view);
    bool writeScratchpad(QWidget *view, const QString &path);
    QWidget *openScratchpad(const QString &text, bool makeCurrent) override;
    bool isScratchpad(QWidget *page) const override;
    QString scratchpadText(QWidget *page) const override;

    // ---- IWindowHost: the pane grid, the window session and the folder
    QSplitter *paneRows() override { return m_editorSplitter; }
    QSplitter *firstRow() override { return m_paneSplitter; }
    TesselTabWidget *mainTabWidget() override { return m_mainTabs; }
    PaneManager *paneManager() override;
    Store *store() override;
    QSplitter *terminalArea() override { return m_terminalArea; }
    TesselTabWidget *terminalTabWidget() override { return m_terminalTabs; }
    QWidget *editorContainer() override { return m_editorArea; }
    EdgeDropZone *terminalDropZone() override { return m_terminalDropZone; }
    EdgeDropZone *terminalSideDropZone() override { return m_terminalSideDropZone; }
    EdgeDropZone *mainPaneDropZone() override { return m_mainPaneDropZone; }
    TesselTabWidget *activePane() override;
    void setActivePane(TesselTabWidget *pane) override;
    bool isDestroying() const override { return m_closing; }
    int sideBarWidth() const override;
    void watchPaneTabs(TesselTabWidget *pane) override;
    void connectTabBar(TesselTabWidget *pane) override;
    bool closeTabAt(TesselTabWidget *pane, int index) override;
    bool confirmClosePage(QWidget *page) override;
    void onPaneCurrentChanged(QTabWidget *pane, int index) override;
    void refreshTabStatus() override { refreshStatusForTab(); }
    void updateScrollSync() override { refreshScrollSync(); }
    void forgetIdleTracking(QWidget *page) override;
    QString tabDocumentPath(QWidget *page) override;
    void forgetClosedPath(const QString &path) override { onTabClosed(path); }
    TesselTabWidget *showTerminalArea() override;
    QTabWidget *paneOf(QWidget *page) override;
    void noteCurrentView(QWidget *page) override;
    void refreshTreeOpenMarks() override;
    bool terminalFeatureEnabled() const override;
    bool aiChatFeatureEnabled() const override;
    bool isEnabledForPath(const QString &path) const override;
    FileTreeState fileTreeState() const override;
    void setFileTreeState(const FileTreeState &state) override;
    void applyTreeState() override;
    // The search panel's file filter once the panel exists; the session keeps it.
    QString searchGlobs() const override;
    void setSearchGlobs(const QString &globs) override;
    void setSearchRoot(const QString &folder) override;
    bool hasFavoritesPanel() const override;
    QStringList favorites() const override;
    QStringList hiddenRecents() const override;
    void setFavoritesRoot(const QString &folder) override;
    void setFavorites(const QStringList &paths) override;
    void setHiddenRecents(const QStringList &paths) override;
    void setTreeDelegateRoot(const QString &text) override;
    void refreshExplorerNav() override;
    void setCurrentRoot(const QString &folder) override;
    QMenu *recentFilesMenu() override;
    QMenu *recentFoldersMenu() override;

    // The shared "Converter" menu, rebuilt from the editor commands' state on each showing.
    QMenu *convertMenu() override;
    void fillConvertMenu();
    void addConversionAction(QMenu *menu, int kind);
    QMenu *markdownMenu() override;
    void refreshMarkdownMenu();

    // ---- IWindowCommands: what the shared window actions trigger
    bool autosaveTab(QWidget *page, bool force) override;
    void closeCurrentTab() override;
    void toggleZenMode() override;
    void setZenMode(bool on) override;
    bool isZenMode() const { return m_zenMode; }
    IEditTarget *currentEditTarget() override;
    // The find bar and the find dialog work on the current note's source editor or the current
    // code editor; null elsewhere.
    ITextTarget *currentTextTarget();
    // The light editor of the current tab, searched by the find bar with plain text only.
    IPlainFindTarget *currentPlainFindTarget();
    FindBar *findBar() const { return m_findBar; }
    FindDialog *findDialog() const { return m_findDialog; }
    void showFindBar() override;
    void showReplaceBar() override;
    void findNextInFile() override;
    void findPrevInFile() override;
    void showFindDialog(const QString &seed) override;
    void printCurrent() override;
    void setScrollSync(bool on) override;
    void setHScrollSync(bool on) override;
    QString workspaceConfigRoot() const override;
    void zoomInCurrent() override;
    void zoomOutCurrent() override;
    void zoomResetCurrent() override;
    void toggleWrapCurrent(bool on) override;
    void toggleWhitespaceCurrent(bool on) override;
    void toggleIndentGuidesCurrent(bool on) override;
    void foldAllCurrent() override;
    void unfoldAllCurrent() override;
    void showStatusAlert(const QString &text, int timeoutMs, const QString &shortText) override;
    bool hasCommand(WindowCommand command) const override;
    void runCommand(WindowCommand command) override;
    void newCodeFile(const QString &suffix) override;
    void fillExportNoteMenu(QMenu *menu) override;
    // The application core fills the "Neste dia" submenu.
    void populateOnThisDay(QMenu *menu) override { emit requestPopulateOnThisDay(menu); }
    void fillRecentFoldersMenu(QMenu *menu) override;
    void fillRecentFilesMenu(QMenu *menu) override;
    bool canFoldHeadings() override;
    bool macroRecording() const override;
    bool isExplorerWindowOpen() const override { return anyExplorerWindowOpen(); }
    PaneManager *layoutPanes() override { return paneManager(); }
    QList<QTabWidget *> paneTabWidgets() override { return editorPanes(); }
    TextSurface *currentTextSurface() override;
    QString currentKindLabel() override;
    NoteText currentNoteText() override;
    void handleAppAction(const QString &action) override { emit requestAppAction(action); }

    // ---- the search page
    SearchPanel *searchPanel() const { return m_searchPanel; }
    // Shows the search page, building its panel on first use; the panel, or null.
    SearchPanel *showSearchPage();
    // How Replace all of the search panel changes a file open in a tab (never saved).
    SearchPanel::BufferEdit searchBufferEdit(const QString &path,
                                             const SearchPanel::Transform &transform);
    // The code editor's find usages: a whole-word search of the symbol in the workspace.
    void findUsagesOf(const QString &symbol);
    // ---- terminal area and runs (mainwindowterminal.cpp)
    // The window's terminal controller, made on first use.
    TerminalController *terminalController();
    QMenu *editorRunMenu() override;
    void fillRunMenu(QMenu *menu);
    void refreshEditorToolActions(
        CodeEditor *editor, QAction *run, QAction *runInPanel, QAction *format, QAction *lint);
    void fillTerminalMenu(QMenu *menu) override;
    // Replaces the AI command-line tool entries it put in the menu before.
    void refreshAiCliEntries(QMenu *menu, QAction *before) override;
    void fillShellMenu();
    void sendTextToTerminal(const QString &command, int flag);
    void showProblems(const QString &path, const QList<lint::Diagnostic> &diagnostics) override;
    void focusLastTerminal();
    TerminalWidget *lastTerminal() const;
    bool hasTerminalCommand(WindowCommand command) const;
    bool hasTerminalController() const override { return m_terminalController != nullptr; }
    QString sessionTerminalsJson() override;
    void restoreSessionTerminals(const QString &json) override;
    // False when the command is not one of the terminal area's.
    bool runTerminalCommand(WindowCommand command);

    // ---- palette and code intelligence
    CommandPaletteController *commandPalette();
    CodeIntelController *codeIntel();
    void showQuickOpen();
    void showTaskPalette();
    void showProjectSymbols();
    // Hands the current code position to the back and forward history.
    void recordNavigation();
    NavHistory &navHistory() { return m_navHistory; }
    bool isNavigating() const { return m_navigating; }
    void setNavigating(bool on) { m_navigating = on; }
    // Brings the menus that fill themselves on opening up to date, for the command palette.
    void refreshDynamicMenus();
    // The menus of the status bar's language and line-ending buttons, or null.
    QMenu *languageMenu() const;
    QMenu *lineEndingMenu() const;

    // ---- controllers of the tabs, panes and session
    SessionController *session();
    MainWindowMenus *menus() const { return m_menus; }
    StatusBarController *statusBarController() const { return m_status; }
    const WindowActions &windowActions() const;
    TabMruSwitcher *tabSwitcher() const { return m_tabSwitcher; }
    TabContextMenu *tabContextMenu();
    void showTabBarContextMenu(TesselTabBar *bar, const QPoint &pos) override;
    // The Open menu's two submenus, once the menus build them; the session fills them.
    void setRecentMenus(QMenu *files, QMenu *folders);
    // Hands a pane made outside the pane manager to it.
    void wirePane(TesselTabWidget *pane);
    void refreshScrollSync();

signals:
    void requestNewWindow();
    void wikilinksRenameFinished(int updated);
    void transcribeAudioRequested(const QString &audioPath, bool summarize);
    void openAudioRequested(const QString &audioPath);
    void requestDailyNote();
    void requestQuickCapture();
    void requestCalendar();
    void requestCalendarDay(const QDate &day);
    void requestDailyNoteForDay(const QDate &day);
    void fileSaved();
    void requestQuickTask();
    void requestAudioRecorder();
    void requestLauncher();
    void requestExplorerWindow();
    void requestStandaloneFile();
    void requestOpenWorkspace();
    void requestOpenWorkspacePath(const QString &path);
    void requestVaultChat();
    void requestAskChatAboutSurface();
    void requestAiSessions();
    void requestAppAction(const QString &action);
    void requestUnreadDocs(const QString &root);
    void searchPanelCreated();
    void requestFolderSummary(const QString &folder);
    void requestDraftInChat(const QString &draft);
    void requestAnalyzeRecording(const QString &notePath);
    void requestNewStickyNote();
    void requestToggleStickyNotes();
    void requestWelcomeTour();
    void requestResurfaceNote();
    void requestPopulateOnThisDay(QMenu *menu);
    void requestDetachTab(const QString &path);
    void requestAddChartToNote(const QImage &chart);
    void requestAddTableToNote(const QString &markdown);
    void requestAddImageToNote(const QImage &image);
    void requestScreenCapture();
    void agentSessionFinished(const QString &title, const QString &message);
    void windowClosed();
    void vaultRootChanged(const QString &root);

public slots:
    void previewFromTree(const QModelIndex &index);
    void pinFromTree(const QModelIndex &index);
    void newFile();
    void newNote();
    void newCanvas();
    void newHttpTest();
    void openFile();
    void openLargeFile();
    void openFolder();
    void showCommandPalette();
    bool saveCurrent() override;
    bool saveCurrentAs() override;
    void recordLocalHistory(const QString &path);
    void showLocalHistory();
    bool closeTab(int index);
    void reopenClosedTab() override;
    void toggleSearchPanel();
    void showExplorerPanel();
    void showPendingPanel();
    void showGitPanel();
    void onCurrentTabChanged(int index);
    void finishTabActivation(int index);
    void autosaveCurrent();
    void refreshTabModified();
    void applySidebarSizes();
    void showHelpTopics();
    void showContextHelp();
    void showAbout();
    void showShortcuts();
    void applyAppConfig();
    void splitRight();
    void splitDown();
    void unsplit();
    void exportWorkspaceZip();
    void moveWorkspaceFolder();
    // Writes a context file for AI coding assistants into the workspace root.
    void generateAgentContextFile();
    void generateAgentContextFileTo(const QString &path);
    void rebuildRecentFilesMenu();
    void rebuildRecentWorkspacesMenu();
    void runCurrentFile();
    void runCurrentFileInPanel();
    void runSelectionInPanel();
    void sendFileToTerminal();
    void sendSelectionToTerminal();
    void toggleTerminal();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // Shared by the files that implement the window.
    static constexpr char kTabPath[] = "zuTabPath";
    static constexpr char kDiskText[] = "zuDiskText";
    static constexpr char kDiskTextBase[] = "zuDiskTextBase";
    static IFileTab *fileTabOf(QWidget *page);
    static CodeEditor *codeEditorOfPage(QWidget *page);

    void wireGitStatus(GitStatusProxyModel *proxy);
    void buildTreeModels();
    void buildTabs();
    QWidget *buildEmptyPanePlaceholder();
    QToolButton *addWelcomeRow(QVBoxLayout *box,
                               QWidget *placeholder,
                               const QString &text,
                               const QString &shortcut,
                               const std::function<void()> &slot);
    void updateEmptyPaneHint(QLabel *hint, const QString &root);
    void buildStandaloneHintBar(QWidget *central, QVBoxLayout *layout);
    void dismissStandaloneHint(QFrame *bar);
    void buildStatusBar();
    void hideEmptyMenus();
    void buildEdgeDropZones();
    void buildFindBar(QVBoxLayout *editorBox);
    void aimFindBar();
    void updatePrintAction();
    void queueLazyRealise(QTabWidget *tabs, int index);
    QMenu *buildExplorerHeaderMenu();
    void buildNavigationBar(QVBoxLayout *sidebarBox);
    void buildFavoritesPanel(QWidget *sidebar);
    void queueFavoriteRecents();
    void openSidebarPage(int page);
    void ensureSidebarPanel(int page);
    QWidget *createSidebarPanel(int page);
    QWidget *createPendingPanel();
    void onPendingPageShown();
    void scheduleSidebarRelease(int visiblePage);
    void releaseSidebarPanel(int page);
    QWidget *createSearchPanel();
    QWidget *makeSidebarPlaceholder(int page);
    void onFocusChanged(QWidget *old, QWidget *now);
    void closeMainTab(int index);
    void trashTreeSelection();
    bool dropOnTree(QDropEvent *drop);
    void installTreeFileOps();
    void followCurrentTabInExplorer();
    void addViewTab(
        QWidget *view, const QString &path, TesselTabWidget *tabs, bool textLike, bool preview);
    bool reusePreviewTab(const QString &path, const filekind::Kind &kind);
    void showOpeningTip(const filekind::Kind &kind);
    void applyTabText(QWidget *page);
    bool treeKeyEvent(QKeyEvent *event);
    bool treeDragEvent(QObject *watched, QEvent *event);
    void showHoverHint(QObject *watched, bool enter);
    QString workspaceSpaceName() const;
    bool isTextPage(QWidget *page) const;

    void afterTreeEditorClosed();
    void resumeTreeRename();
    bool m_focusEditorAfterRename = false;
    // The file whose inline rename was started, while the file model may still drop and add
    // its row again (the editor goes with the row).
    QString m_pendingTreeRename;
    QElapsedTimer m_pendingTreeRenameClock;
    FileTreeController *m_fileTreeController = nullptr;
    MemoryController *m_memory = nullptr;
    FileOpsController *m_fileOps = nullptr;
    GitUiController *m_gitUi = nullptr;
    ExplorerNavController *m_explorerNav = nullptr;
    ViewFactory *m_viewFactory = nullptr;
    NoteCreationController *m_noteCreation = nullptr;
    // New files that are still exactly as created, and notes made from a template; keyed by
    // the cleaned absolute path. Not saved.
    QHash<QString, QByteArray> m_bornFiles;
    QHash<QString, BornTemplate> m_bornFromTemplate;
    InlineRenameHandler m_inlineRenameHandler;
    // The folder a side panel's create menu names while one of its commands runs.
    QString m_currentFolderText;
    AgentContextCommand *m_agentContext = nullptr;
    QFileSystemModel *m_fsModel = nullptr;
    QSortFilterProxyModel *m_statusProxy = nullptr;
    QTreeView *m_fileTree = nullptr;
    FlatFileModel *m_flatModel = nullptr;
    FileTreeDelegate *m_treeDelegate = nullptr;
    QTreeView *m_rootRow = nullptr;
    QStandardItemModel *m_rootRowModel = nullptr;
    QToolButton *m_refreshButton = nullptr;
    QAction *m_renameAction = nullptr;
    QAction *m_deleteAction = nullptr;
    TesselTabWidget *m_mainTabs = nullptr;
    QPointer<TesselTabWidget> m_activePane;
    QToolButton *m_tabListButton = nullptr;
    QSplitter *m_paneSplitter = nullptr;
    QLabel *m_statusHint = nullptr;
    bool m_shownOnce = false;
    QString m_statusMessagePath;
    QString m_statusMessageText;
    QSplitter *m_editorSplitter = nullptr;
    QWidget *m_editorArea = nullptr;
    QStackedWidget *m_sidebarStack = nullptr;
    QWidget *m_activityBar = nullptr;
    QWidget *m_workspaceColorBar = nullptr;
    QFrame *m_standaloneHintBar = nullptr;
    QVBoxLayout *m_centralLayout = nullptr;
    QWidget *m_sidebar = nullptr;
    QSplitter *m_mainSplitter = nullptr;
    QHBoxLayout *m_bodyLayout = nullptr;
    int m_sidebarWidthWanted = 220;
    QList<QToolButton *> m_sidebarTabs;
    QButtonGroup *m_sidebarGroup = nullptr;
    QList<QWidget *> m_prebuiltPanels;
    FavoritesPanel *m_favoritesPanel = nullptr;
    // Guarded: the panel may be released while its page is off screen.
    QPointer<PendingPanel> m_pendingPanel;
    QPointer<AgendaService> m_agenda;
    QPointer<TagsPanel> m_tagsPanel;
    // Pages 4 and 6, created on first need.
    QTimer *m_pendingReleaseTimer = nullptr;
    QTimer *m_tagsReleaseTimer = nullptr;
    int m_panelReleaseDelay = 600000;
    // The title and the panel builder of each registered sidebar page, after the own pages.
    struct SeamPage
    {
        QString title;
        std::function<QWidget *(QWidget *parent, ISeamHost &host)> create;
    };
    QList<SeamPage> m_seamPages;
    QLabel *m_sidebarHeader = nullptr;
    QToolButton *m_viewModeButton = nullptr;
    QMenu *m_sortMenu = nullptr;
    QAction *m_showHiddenAction = nullptr;
    QAction *m_collapseAllAction = nullptr;
    QAction *m_sidebarToggleAction = nullptr;
    QVBoxLayout *m_activityMiddle = nullptr;
    QWidget *m_navBar = nullptr;
    QToolButton *m_navBack = nullptr;
    QToolButton *m_navForward = nullptr;
    QToolButton *m_navUp = nullptr;
    QStackedWidget *m_navStack = nullptr;
    QWidget *m_breadcrumb = nullptr;
    QLineEdit *m_navPathField = nullptr;
    ExplorerNavState m_navState;
    bool m_closing = false;
    bool m_constructed = false;
    int m_mode = Workspace;
    bool m_skipScratchpadPrompt = false;
    bool m_skipSavePrompts = false;
    QList<ClosedTab> m_closedTabs;
    // Pages whose text the session end copied into local history, with that text.
    QHash<QWidget *, QString> m_sessionEndCopies;
    bool m_lazySwap = false;
    QString m_lastOpenedPath;
    QString m_lastOpenMessage;
    QTimer *m_statusRefreshTimer = nullptr;
    QTimer *m_skipPromptsTimer = nullptr;
    QElapsedTimer m_typeAhead;
    QString m_rootPath;
    QSet<QString> m_loadedFolders;
    PaneManager *m_paneManager = nullptr;
    SessionController *m_session = nullptr;
    MainWindowMenus *m_menus = nullptr;
    FindBar *m_findBar = nullptr;
    FindDialog *m_findDialog = nullptr;
    ProjectSymbolIndex m_symbolIndex;
    CommandPaletteController *m_commandPalette = nullptr;
    CodeIntelController *m_codeIntel = nullptr;
    NavHistory m_navHistory;
    bool m_navigating = false;
    StatusBarController *m_status = nullptr;
    TabMruSwitcher *m_tabSwitcher = nullptr;
    TabContextMenu *m_tabContextMenu = nullptr;
    WindowChrome *m_chrome = nullptr;
    QSplitter *m_terminalArea = nullptr;
    TesselTabWidget *m_terminalTabs = nullptr;
    EdgeDropZone *m_terminalDropZone = nullptr;
    EdgeDropZone *m_terminalSideDropZone = nullptr;
    TerminalController *m_terminalController = nullptr;
    QMenu *m_editorRunMenu = nullptr;
    QList<QPointer<QAction>> m_aiCliActions;
    EdgeDropZone *m_mainPaneDropZone = nullptr;
    QPointer<QMenu> m_recentFilesMenu;
    QPointer<QMenu> m_convertMenu;
    QPointer<QMenu> m_markdownMenu;
    EditorCommands::ConversionState m_convertState;
    QPointer<QMenu> m_recentFoldersMenu;
    QString m_searchGlobs;
    QPointer<SearchPanel> m_searchPanel;
    bool m_zenMode = false;
    bool m_zenMenuBarVisible = false;
    bool m_zenSidebarVisible = true;
    bool m_scrollSyncV = false;
    bool m_scrollSyncH = false;
    bool m_scrollSyncBusy = false;
    QList<QMetaObject::Connection> m_scrollSyncConnections;
};
