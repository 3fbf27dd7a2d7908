#pragma once

#include <QColor>
#include <QList>
#include <QString>

class IEditTarget;
class PaneManager;
class QAction;
class QMenu;
class QTabWidget;
class QUrl;
class QWidget;
class TextSurface;

// Window operations that menu entries run without arguments. A window offers an operation by
// answering hasCommand; the entries of operations it does not offer stay hidden, so no entry
// is ever shown doing nothing.
enum class WindowCommand {
    // File menu and the New and Open menus.
    NewWindow,
    CloneRepository,
    SyncThisFolder,
    OpenCloudFolder,
    ShowLocalHistory,
    ExportFolder,
    ImportDocuments,
    ImportFromOtherApp,
    ExportNote, // the export submenu, through fillExportNoteMenu()
    NewNote,
    NewFile,
    NewCodeFile, // runs through newCodeFile(suffix)
    NewNoteFromTemplate,
    NewBlocks,
    NewTask,
    NewCustomTable,
    NewBase,
    NewCanvas,
    NewHttpTest,
    NewSqlWorkspace,
    NewSshConnection,
    NewSecureMarkdown,
    NewImage,
    NewScratchpad,
    CreateNewFolder,
    OpenFile,
    OpenFolderNewWindow,
    OpenFolder,
    OpenStandalone,
    OpenLargeFile,
    PasteImageFromClipboard,
    OpenLauncher,
    RecentMenus, // the window fills the recent folders and files menus
    // Settings.
    ShowSettingsDialog,
    ShowWorkspaceSettings,
    // Edit menu.
    PasteFromHistory,
    GoToLine,
    ToggleComment,
    ToggleBlockComment,
    ToggleBookmark,
    NextBookmark,
    PrevBookmark,
    ClearBookmarks,
    FormatCurrent,
    CompactCurrent,
    ExpandSnippet,
    ConvertMenu,    // the window's shared "Converter" submenu, through convertMenu()
    ChangeFileType, // through changeFileType(extension)
    CaseUpper,
    CaseLower,
    CaseTitle,
    CaseInvert,
    CaseCamel,
    CasePascal,
    CaseSnake,
    CaseKebab,
    CaseConstant,
    LineMoveUp,
    LineMoveDown,
    LineDuplicate,
    LineDelete,
    LinesSortAscending,
    LinesSortDescending,
    LinesJoin,
    LinesReverse,
    LinesNumber,
    TrimTrailing,
    TrimLeading,
    TrimAndCollapse,
    RemoveEmptyLines,
    RemoveDuplicateLines,
    TabsToSpaces,
    SpacesToTabs,
    // View menu.
    ShowCommandPalette,
    ShowQuickOpen,
    ShowTaskPalette,
    ShowProjectSymbols,
    NavigateBack,
    NavigateForward,
    FoldAllHeadings,
    UnfoldAllHeadings,
    OpenCsvAsTable,
    // Window menu.
    SplitRight,
    Unsplit,
    ToggleTerminal,
    ShowExplorerPanel,
    ToggleSearchPanel,
    ShowGitPanel,
    ShowPendingPanel,
    // Tools menu.
    CompareFiles,
    CompareDataFiles,
    OpenChangesReview,
    OpenNoteGraph,
    OpenNoteQuery,
    CheckFolderCompatibility,
    ManageNoteTypes,
    OpenTemplateGallery,
    AddWorkByDoi,
    ImportFromZotero,
    ChooseLayoutNorm,
    CheckLayoutNorm,
    ReviewFlashcards,
    ExportFlashcardsToAnki,
    RunCurrentFile,
    RunCurrentFileInPanel,
    RunSelectionInPanel,
    LintCurrent,
    SendSelectionToTerminal,
    SendFileToTerminal,
    MacroStartRecording,
    MacroStopRecording,
    MacroPlay,
    MacroPlayMany,
    ProjectTasks,    // the project tasks submenu, through projectTasksMenu()
    LanguageServers, // the language-server submenu, through fillLanguageServerMenu()
    RestoreSnapshot,
    ExportWorkspaceZip,
    MoveWorkspaceFolder,
    TerminalMenu, // the activity bar's terminal menu, through fillTerminalMenu()
    // General menu.
    DailyNote,
    QuickCapture,
    Calendar,
    QuickTask,
    ScreenCapture,
    AudioRecorder,
    ResurfaceNote,
    PopulateOnThisDay, // through populateOnThisDay(menu)
    NewStickyNote,
    ToggleStickyNotes,
    OpenExplorerWindow,
    PowerGuard, // through keepAwake()/setKeepAwake() and the display pair
    // AI menu.
    VaultChat,
    AskChatAboutFocus,
    AnalyzeRecording,
    AiCliEntries, // through refreshAiCliEntries(menu, before)
    AiSessions,
    AiInlineAssist,
    AiInlineEdit,
    PromptLibrary,
    GenerateAgentContextFile,
    ActivateAiForFolder,
    OpenAiSettings,
    // Help menu.
    ShowContextHelp,
    ShowHelpTopics,
    OnlineHelp,
    ShowShortcuts,
    OpenWhatsNew,
    WelcomeTour,
    OpenSecuritySettings,
    Feedback,
    CrashReports,
    ShowAbout,
};

// What a note page offers the word count: its source text, file path and headings.
struct NoteHeading
{
    int level = 1;
    QString title;
    int position = 0; // index in the text where the heading's line starts
};

struct NoteText
{
    bool isNote = false;
    bool hasSourceEditor = false;
    QString text;
    QString path;
    int headingIndex = -1; // the heading that holds the caret, -1 before the first
    QList<NoteHeading> headings;
};

// The window operations that the shared window actions, the menus, the activity bar and the
// status bar trigger or read. The main window implements it; each operation defaults to doing
// nothing or to the plain answer given.
class IWindowCommands
{
public:
    virtual ~IWindowCommands() = default;

    virtual void printCurrent() {}
    // False when nothing was saved.
    virtual bool saveCurrent() { return false; }
    virtual bool saveCurrentAs() { return false; }
    // Saves a page with unsaved changes and a file on disk; false only when a write failed.
    virtual bool autosaveTab(QWidget *page, bool force)
    {
        (void)page;
        (void)force;
        return true;
    }
    virtual QList<QTabWidget *> allTabWidgets() { return {}; }
    virtual void closeCurrentTab() {}
    virtual bool closeAllTabs(bool closingAll)
    {
        (void)closingAll;
        return true;
    }
    virtual void reopenClosedTab() {}
    virtual void toggleZenMode() {}
    virtual void setZenMode(bool on) { (void)on; }
    virtual IEditTarget *currentEditTarget() { return nullptr; }
    virtual void showFindBar() {}
    virtual void showReplaceBar() {}
    virtual void findNextInFile() {}
    virtual void findPrevInFile() {}
    virtual void showFindDialog(const QString &seed) { (void)seed; }
    virtual void zoomInCurrent() {}
    virtual void zoomOutCurrent() {}
    virtual void zoomResetCurrent() {}
    virtual void toggleWrapCurrent(bool on) { (void)on; }
    virtual void toggleWhitespaceCurrent(bool on) { (void)on; }
    virtual void toggleIndentGuidesCurrent(bool on) { (void)on; }
    virtual void foldAllCurrent() {}
    virtual void unfoldAllCurrent() {}
    virtual void setScrollSync(bool on) { (void)on; }
    virtual void setHScrollSync(bool on) { (void)on; }
    // The root of the window's workspace configuration; empty while no folder is open.
    virtual QString workspaceConfigRoot() const { return QString(); }
    virtual QColor workspaceColor() const { return QColor(); }
    virtual void showStatusMessage(const QString &text, int timeoutMs)
    {
        (void)text;
        (void)timeoutMs;
    }
    // A red alert with a short alternative text; by default a plain message.
    virtual void showStatusAlert(const QString &text, int timeoutMs, const QString &shortText)
    {
        (void)shortText;
        showStatusMessage(text, timeoutMs);
    }

    // Operations of the menus.
    virtual bool hasCommand(WindowCommand command) const
    {
        (void)command;
        return false;
    }
    virtual void runCommand(WindowCommand command) { (void)command; }
    virtual void newCodeFile(const QString &suffix) { (void)suffix; }
    virtual QMenu *convertMenu() { return nullptr; }
    virtual QMenu *projectTasksMenu() { return nullptr; }
    virtual void fillExportNoteMenu(QMenu *menu) { (void)menu; }
    virtual void fillLanguageServerMenu(QMenu *menu) { (void)menu; }
    virtual void fillTerminalMenu(QMenu *menu) { (void)menu; }
    virtual void populateOnThisDay(QMenu *menu) { (void)menu; }
    virtual void refreshAiCliEntries(QMenu *menu, QAction *before)
    {
        (void)menu;
        (void)before;
    }
    virtual void fillRecentFoldersMenu(QMenu *menu) { (void)menu; }
    virtual void fillRecentFilesMenu(QMenu *menu) { (void)menu; }
    virtual QAction *blameAction() { return nullptr; }
    virtual bool canFoldHeadings() { return false; }
    virtual bool macroRecording() const { return false; }
    virtual bool isExplorerWindow() const { return false; }
    virtual bool isExplorerWindowOpen() const { return false; }
    virtual int savedExplorerTabCount() const { return 0; }
    // Whether the global hotkey Ctrl+Alt+letter was registered.
    virtual bool hotkeyRegistered(QChar letter) const
    {
        (void)letter;
        return false;
    }
    virtual bool keepAwake() const { return false; }
    virtual void setKeepAwake(bool on) { (void)on; }
    virtual bool keepDisplayOn() const { return false; }
    virtual void setKeepDisplayOn(bool on) { (void)on; }
    virtual bool aiEnabledForFolder() const { return false; }
    virtual bool currentTabHasRecording() { return false; }
    virtual void openWhatsNew(const QString &version) { (void)version; }

    // The grid and the current tab, for the layout menu, the split button and the status bar.
    virtual PaneManager *layoutPanes() { return nullptr; }
    virtual QTabWidget *activeTabWidget() const { return nullptr; }
    virtual QList<QTabWidget *> paneTabWidgets() { return {}; }
    virtual QWidget *currentTabPage() const { return nullptr; }
    // The text surface of the current page; by default the page itself or its code editor.
    virtual TextSurface *currentTextSurface();
    virtual QString currentKindLabel() { return QString(); }
    virtual void changeFileType(const QString &extension) { (void)extension; }
    virtual NoteText currentNoteText() { return {}; }
    // Where the activity bell's actions go.
    virtual void showUnreadDocs(const QString &folder) { (void)folder; }
    virtual void handleAppAction(const QString &action) { (void)action; }
    virtual void openAppLink(const QUrl &link) { (void)link; }
};
