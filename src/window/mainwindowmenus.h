#pragma once

#include <QList>
#include <QObject>

class IWindowCommands;
class QAction;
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

// The builder of the window's actions, menus and activity-bar buttons.
class MainWindowMenus : public QObject
{
    Q_OBJECT

public:
    MainWindowMenus(QWidget *window, IWindowCommands *commands);
    ~MainWindowMenus() override;

    void setupActions();
    void updateWorkspaceActions(QAction *settingsAction);
    // Enables a group, skipping entries that are still null.
    static void setGroupEnabled(const QList<QAction *> &group, bool enabled);

    WindowActions actions;
    QToolButton *splitButton = nullptr;

private:
    QAction *makeAction(const QString &text, const QString &icon);
    void saveAll();

    QWidget *m_window = nullptr;
    IWindowCommands *m_commands = nullptr;
};
