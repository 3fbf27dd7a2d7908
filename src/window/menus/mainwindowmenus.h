#pragma once

#include "app/config/features.h"
#include "window/menus/iwindowcommands.h"

#include <QKeySequence>
#include <QList>
#include <QObject>
#include <QPointer>

#include <functional>

class QAction;
class QActionGroup;
class QBoxLayout;
class QMenu;
class QShortcut;
class QToolButton;
class QWidget;

// The window's shared actions, created once per window; the menus, the activity bar, the
// status bar and the code-editor tab only place or trigger them.
struct WindowActions
{
    QAction *printAction = nullptr;
    QAction *saveAction = nullptr;
    QAction *saveAsAction = nullptr;
    QAction *saveAllAction = nullptr;
    QAction *closeTabAction = nullptr;
    QAction *closeAllTabsAction = nullptr;
    QAction *reopenTabAction = nullptr;
    QAction *zenModeAction = nullptr;
    QShortcut *zenExitShortcut = nullptr;
    QAction *undoAction = nullptr;
    QAction *redoAction = nullptr;
    QAction *cutAction = nullptr;
    QAction *copyAction = nullptr;
    QAction *pasteAction = nullptr;
    QAction *findAction = nullptr;
    QAction *replaceAction = nullptr;
    QAction *findNextAction = nullptr;
    QAction *findPrevAction = nullptr;
    QAction *findDialogAction = nullptr;
    QAction *zoomInAction = nullptr;
    QAction *zoomOutAction = nullptr;
    QAction *zoomResetAction = nullptr;
    QAction *wrapAction = nullptr;
    QAction *whitespaceAction = nullptr;
    QAction *indentGuidesAction = nullptr;
    QAction *foldAllAction = nullptr;
    QAction *unfoldAllAction = nullptr;
    QAction *scrollSyncAction = nullptr;
    QAction *hScrollSyncAction = nullptr;
    QList<QAction *> textTargetActions;
    QList<QAction *> codeEditorActions;
    // Created by the menus; null until then.
    QAction *restoreSnapshotAction = nullptr;
    QAction *exportCopyAction = nullptr;
    QAction *moveFolderAction = nullptr;
};

// What the menus and the activity bar built, for the window to read afterwards.
struct WindowMenus
{
    QList<QMenu *> topMenus; // the eight top-level menus in menu-bar order
    QAction *goToLineAction = nullptr;
    QAction *commentLineAction = nullptr;
    QAction *commentBlockAction = nullptr;
    QList<QAction *> lineActions; // the entries of "&Linhas" and "Lim&peza"
    QAction *formatAction = nullptr;
    QAction *snippetAction = nullptr;
    QAction *commandPaletteAction = nullptr;
    QAction *quickOpenAction = nullptr;
    QAction *taskPaletteAction = nullptr;
    QAction *projectSymbolsAction = nullptr;
    QAction *navBackAction = nullptr;
    QAction *navForwardAction = nullptr;
    QAction *csvAsTableAction = nullptr;
    QAction *splitRightAction = nullptr;
    QAction *unsplitAction = nullptr;
    QAction *compareFilesAction = nullptr;
    QAction *reviewChangesAction = nullptr;
    QAction *graphAction = nullptr;
    QAction *noteQueryAction = nullptr;
    QAction *activateAiAction = nullptr;
    QAction *exportNoteMenuAction = nullptr;
    QAction *runFileAction = nullptr;
    QAction *askAiAction = nullptr;
    QAction *editWithAiAction = nullptr;
    QAction *aiSessionsAction = nullptr;
    QAction *workspaceSettingsAction = nullptr;
    QAction *updateAction = nullptr;
    QAction *whatsNewAction = nullptr;
    QMenu *caseMenu = nullptr;
    QMenu *bookmarksMenu = nullptr;
    QMenu *linesMenu = nullptr;
    QMenu *cleanupMenu = nullptr;
    QMenu *sendToTerminalMenu = nullptr;
    QMenu *macrosMenu = nullptr;
    QMenu *runMenu = nullptr;
    QMenu *captureMenu = nullptr;
    QMenu *workspaceMenu = nullptr;
    QMenu *aiMenu = nullptr;
    QMenu *generalMenu = nullptr;
    QMenu *layoutMenu = nullptr;
    QMenu *recentFoldersMenu = nullptr;
    QMenu *recentFilesMenu = nullptr;
    QMenu *terminalMenu = nullptr;
    QToolButton *appMenuButton = nullptr;
    // Every tool button of the activity bar's tool section, top to bottom.
    QList<QToolButton *> toolButtons;
};

// Options of a New menu.
struct NewMenuOpts
{
    bool withShortcut = false;   // Ctrl+N on the text-file entry; the menu bar's copy only
    bool withScratchpad = false; // adds "Novo &rascunho"
    bool withNewWindow = false;  // adds "Nova &janela" at the end
    bool plainFilesOnly = false; // leaves out the bundle and connection kinds
};

// The builder of the window's actions, menus and activity-bar buttons.
class MainWindowMenus : public QObject
{
    Q_OBJECT

public:
    using Runner = std::function<void(const std::function<void()> &work)>;

    MainWindowMenus(QWidget *window, IWindowCommands *commands);
    ~MainWindowMenus() override;

    void setupActions();
    void setupMenus();
    // Fills the activity bar's tool section, whose layout the window hands over.
    void setupToolbar(QBoxLayout *activityToolsLayout);
    void refreshSplitButton();
    // The chrome settings that touch what this builder made: the menu bar (filled once, the
    // first time it is wanted) and the application-menu button.
    void applyChrome();
    void updateWorkspaceActions(QAction *settingsAction);
    // Enables a group, skipping entries that are still null.
    static void setGroupEnabled(const QList<QAction *> &group, bool enabled);

    static void fillNewActions(QMenu *menu,
                               QWidget *window,
                               IWindowCommands *commands,
                               const Runner &runner,
                               const NewMenuOpts &opts);
    void fillOpenActions(QMenu *menu, bool withShortcuts, const QString &namePrefix, bool full);
    void fillGearMenu(QMenu *menu);
    static QAction *addSectionHeader(QMenu *menu, const QString &objectName);
    QMenu *buildLayoutMenu();
    void refreshLayoutMenu();
    void refreshHotkeyLabels(QMenu *menu);
    static void setHotkeyLabel(QAction *action, const QString &baseText, QChar letter);
    static void markGeneralEntries(QMenu *menu);
    static void setUpdateEntry(QAction *action, const QString &version);
    // The online help page for a language: the page itself for Portuguese, else with "-xx".
    static QString onlineHelpUrl(const QString &language);

    WindowActions actions;
    WindowMenus menus;
    QToolButton *splitButton = nullptr;

private:
    struct ChromeChoices
    {
        QList<QPair<QAction *, int>> presets;
        QAction *menuBar = nullptr;
        QAction *labels = nullptr;
        QAction *toolbarLeft = nullptr;
        QAction *toolbarRight = nullptr;
        QAction *sidebarLeft = nullptr;
        QAction *sidebarRight = nullptr;
        QList<QPair<QAction *, int>> iconSizes;
    };

    QAction *makeAction(const QString &text, const QString &icon);
    // An entry that runs a window operation; hidden while the window does not offer it.
    QAction *addCommand(QMenu *menu,
                        const QString &text,
                        const QString &icon,
                        WindowCommand command,
                        const QKeySequence &key = QKeySequence(),
                        const QString &objectName = QString());
    // Hidden unless the window offers the operation; then follows the feature group.
    void bindFeature(QAction *action, WindowCommand command, Feature feature);
    // Visible while the window offers the operation and the setting holds, followed on
    // every configuration change.
    void followSetting(QAction *action, WindowCommand command, std::function<bool()> setting);
    QAction *addSettingToggle(QMenu *menu,
                              const QString &text,
                              const QString &icon,
                              const QString &tip,
                              std::function<bool()> read,
                              std::function<void(bool)> write);
    void addSideChoiceMenu(QMenu *parent,
                           const QString &title,
                           QAction **leftOut,
                           QAction **rightOut,
                           std::function<void(int)> setter);
    static void syncChromeChoices(const ChromeChoices &choices);
    // Hides a submenu whose entries are all hidden.
    static void hideIfEmpty(QMenu *menu);
    QMenu *newTopLevelMenu(const QString &title);
    void buildFileMenu();
    void buildEditMenu();
    void buildViewMenu();
    void buildWindowMenu();
    void buildToolsMenu();
    void buildGeneralMenu();
    void buildAiMenu();
    void buildHelpMenu();
    void refreshAiMenu();
    void refreshWorkspaceHeader();
    void saveAll();
    // Makes every key of the menus work while the menus are not in a visible menu bar.
    void registerShortcuts();

    QWidget *m_window = nullptr;
    IWindowCommands *m_commands = nullptr;
    QAction *m_gearHeader = nullptr;
    QAction *m_gearWorkspaceSettings = nullptr;
    QMenu *m_gearMenu = nullptr;
    QAction *m_analyzeRecording = nullptr;
    bool m_menuBarFilled = false;
};
