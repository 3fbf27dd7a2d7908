#include "window/mainwindowmenus.h"

#include "editors/code/iedittarget.h"
#include "window/iwindowcommands.h"
#include "window/tabicons.h"

#include <QAction>
#include <QShortcut>
#include <QTabWidget>
#include <QWidget>

MainWindowMenus::MainWindowMenus(QWidget *window, IWindowCommands *commands)
    : QObject(window)
    , m_window(window)
    , m_commands(commands)
{}

MainWindowMenus::~MainWindowMenus() = default;

QAction *MainWindowMenus::makeAction(const QString &text, const QString &icon)
{
    auto *action = new QAction(text, m_window);
    if (!icon.isEmpty())
        action->setIcon(tabicons::named(icon));
    return action;
}

void MainWindowMenus::setGroupEnabled(const QList<QAction *> &group, bool enabled)
{
    for (QAction *action : group) {
        if (action)
            action->setEnabled(enabled);
    }
}

void MainWindowMenus::setupActions()
{
    IWindowCommands *commands = m_commands;
    WindowActions &a = actions;

    a.printAction = makeAction(tr("&Imprimir..."), QStringLiteral("printer"));
    a.printAction->setObjectName(QStringLiteral("filePrint"));
    a.printAction->setShortcut(QKeySequence::Print);
    connect(a.printAction, &QAction::triggered, this, [commands] { commands->printCurrent(); });
    m_window->addAction(a.printAction);

    a.saveAction = makeAction(tr("&Salvar"), QStringLiteral("disk.png"));
    a.saveAction->setObjectName(QStringLiteral("fileSave"));
    a.saveAction->setShortcut(QKeySequence::Save);
    a.saveAction->setToolTip(tr("Salvar o arquivo atual"));
    connect(a.saveAction, &QAction::triggered, this, [commands] { commands->saveCurrent(); });

    a.saveAsAction = makeAction(tr("Salvar &como..."), QStringLiteral("disk--pencil.png"));
    a.saveAsAction->setShortcut(QKeySequence::SaveAs);
    connect(a.saveAsAction, &QAction::triggered, this, [commands] { commands->saveCurrentAs(); });

    a.saveAllAction = makeAction(tr("Salvar &tudo"), QStringLiteral("disks.png"));
    a.saveAllAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+Shift+S")));
    a.saveAllAction->setToolTip(tr("Salvar todas as abas modificadas (Ctrl+Alt+Shift+S)"));
    connect(a.saveAllAction, &QAction::triggered, this, &MainWindowMenus::saveAll);

    // Its close glyph comes from the window, tinted with its palette.
    a.closeTabAction = makeAction(tr("&Fechar aba"), QString());
    a.closeTabAction->setShortcuts(QKeySequence::Close);
    connect(
        a.closeTabAction, &QAction::triggered, this, [commands] { commands->closeCurrentTab(); });

    a.closeAllTabsAction
        = makeAction(tr("Fechar &todas as abas"), QStringLiteral("cross-octagon.png"));
    connect(a.closeAllTabsAction, &QAction::triggered, this, [commands] {
        commands->closeAllTabs(false);
    });

    a.reopenTabAction = makeAction(tr("&Reabrir aba fechada"), QStringLiteral("tab-reopen"));
    a.reopenTabAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+T")));
    a.reopenTabAction->setToolTip(tr("Reabre a última aba fechada (Ctrl+Shift+T)"));
    connect(
        a.reopenTabAction, &QAction::triggered, this, [commands] { commands->reopenClosedTab(); });
    m_window->addAction(a.reopenTabAction);

    a.zenModeAction = makeAction(tr("Modo Zen"), QStringLiteral("application-resize-full.png"));
    a.zenModeAction->setObjectName(QStringLiteral("windowZenMode"));
    a.zenModeAction->setShortcut(QKeySequence(Qt::Key_F11));
    a.zenModeAction->setToolTip(
        tr("A aba atual ocupa toda a janela (duplo clique na aba; Esc/F11 sai)"));
    a.zenModeAction->setCheckable(true);
    connect(a.zenModeAction, &QAction::triggered, this, [commands] { commands->toggleZenMode(); });
    m_window->addAction(a.zenModeAction);

    a.zenExitShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), m_window);
    a.zenExitShortcut->setContext(Qt::WindowShortcut);
    a.zenExitShortcut->setEnabled(false);
    connect(a.zenExitShortcut, &QShortcut::activated, this, [commands] {
        commands->setZenMode(false);
    });

    struct EditRow
    {
        QAction **member;
        const char *text;
        const char *icon;
        const char *tip;
        void (IEditTarget::*call)();
    };
    const EditRow editRows[] = {
        {&a.undoAction,
         QT_TR_NOOP("&Desfazer"),
         "undo",
         QT_TR_NOOP("Desfazer (Ctrl+Z)"),
         &IEditTarget::undo},
        {&a.redoAction,
         QT_TR_NOOP("&Refazer"),
         "redo",
         QT_TR_NOOP("Refazer (Ctrl+Y)"),
         &IEditTarget::redo},
        {&a.cutAction,
         QT_TR_NOOP("Recor&tar"),
         "scissors.png",
         QT_TR_NOOP("Recortar (Ctrl+X)"),
         &IEditTarget::cut},
        {&a.copyAction,
         QT_TR_NOOP("&Copiar"),
         "document-copy.png",
         QT_TR_NOOP("Copiar (Ctrl+C)"),
         &IEditTarget::copy},
        {&a.pasteAction,
         QT_TR_NOOP("Co&lar"),
         "clipboard-paste.png",
         QT_TR_NOOP("Colar (Ctrl+V)"),
         &IEditTarget::paste},
    };
    for (const EditRow &row : editRows) {
        QAction *action = makeAction(tr(row.text), QLatin1String(row.icon));
        action->setToolTip(tr(row.tip));
        auto call = row.call;
        connect(action, &QAction::triggered, this, [commands, call] {
            if (IEditTarget *target = commands->currentEditTarget())
                (target->*call)();
        });
        *row.member = action;
    }

    a.findAction = makeAction(tr("&Localizar..."), QStringLiteral("magnifier.png"));
    a.findAction->setShortcut(QKeySequence::Find);
    connect(a.findAction, &QAction::triggered, this, [commands] { commands->showFindBar(); });

    a.replaceAction = makeAction(tr("&Substituir..."), QStringLiteral("edit-replace.png"));
    a.replaceAction->setShortcut(QKeySequence::Replace);
    connect(a.replaceAction, &QAction::triggered, this, [commands] { commands->showReplaceBar(); });

    // F3 and Shift+F3 only: the standard bindings add Ctrl+G and Ctrl+Shift+G, which belong
    // to go-to-line and version control, and a key bound twice fires neither action.
    a.findNextAction = makeAction(tr("Localizar &próximo"), QStringLiteral("find-next"));
    a.findNextAction->setShortcut(QKeySequence(Qt::Key_F3));
    connect(
        a.findNextAction, &QAction::triggered, this, [commands] { commands->findNextInFile(); });

    a.findPrevAction = makeAction(tr("Localizar an&terior"), QStringLiteral("find-previous"));
    a.findPrevAction->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3));
    connect(
        a.findPrevAction, &QAction::triggered, this, [commands] { commands->findPrevInFile(); });

    a.findDialogAction = makeAction(tr("Localizar a&vançado..."), QStringLiteral("binocular.png"));
    connect(a.findDialogAction, &QAction::triggered, this, [commands] {
        commands->showFindDialog(QString());
    });

    a.zoomInAction = makeAction(tr("&Ampliar"), QStringLiteral("magnifier-zoom-in.png"));
    a.zoomInAction->setShortcuts(
        {QKeySequence(QKeySequence::ZoomIn), QKeySequence(QStringLiteral("Ctrl+="))});
    connect(a.zoomInAction, &QAction::triggered, this, [commands] { commands->zoomInCurrent(); });

    a.zoomOutAction = makeAction(tr("&Reduzir"), QStringLiteral("magnifier-zoom-out.png"));
    a.zoomOutAction->setShortcut(QKeySequence::ZoomOut);
    connect(a.zoomOutAction, &QAction::triggered, this, [commands] { commands->zoomOutCurrent(); });

    a.zoomResetAction = makeAction(tr("&Restaurar zoom"), QStringLiteral("magnifier-zoom-fit.png"));
    a.zoomResetAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+0")));
    connect(
        a.zoomResetAction, &QAction::triggered, this, [commands] { commands->zoomResetCurrent(); });

    a.wrapAction = makeAction(tr("&Quebra de linha"), QStringLiteral("wrap.png"));
    a.wrapAction->setToolTip(tr("Quebrar linhas automaticamente"));
    a.wrapAction->setCheckable(true);
    connect(a.wrapAction, &QAction::toggled, this, [commands](bool on) {
        commands->toggleWrapCurrent(on);
    });

    a.whitespaceAction
        = makeAction(tr("Caracteres &invisíveis"), QStringLiteral("edit-pilcrow.png"));
    a.whitespaceAction->setToolTip(tr("Exibir espaços, tabulações e fins de linha"));
    a.whitespaceAction->setCheckable(true);
    connect(a.whitespaceAction, &QAction::toggled, this, [commands](bool on) {
        commands->toggleWhitespaceCurrent(on);
    });

    a.indentGuidesAction
        = makeAction(tr("&Guias de indentação"), QStringLiteral("edit-indent.png"));
    a.indentGuidesAction->setCheckable(true);
    connect(a.indentGuidesAction, &QAction::toggled, this, [commands](bool on) {
        commands->toggleIndentGuidesCurrent(on);
    });

    a.foldAllAction = makeAction(tr("&Dobrar tudo"), QStringLiteral("toggle-small.png"));
    a.foldAllAction->setToolTip(tr("Recolher todos os blocos dobráveis"));
    connect(a.foldAllAction, &QAction::triggered, this, [commands] { commands->foldAllCurrent(); });

    a.unfoldAllAction = makeAction(tr("&Expandir tudo"), QStringLiteral("toggle-small-expand.png"));
    a.unfoldAllAction->setToolTip(tr("Expandir todos os blocos dobráveis"));
    connect(
        a.unfoldAllAction, &QAction::triggered, this, [commands] { commands->unfoldAllCurrent(); });

    a.scrollSyncAction
        = makeAction(tr("Sincronizar rolagem &vertical"), QStringLiteral("sync-scroll-v"));
    a.scrollSyncAction->setCheckable(true);
    connect(a.scrollSyncAction, &QAction::toggled, this, [commands](bool on) {
        commands->setScrollSync(on);
    });

    a.hScrollSyncAction
        = makeAction(tr("Sincronizar rolagem &horizontal"), QStringLiteral("sync-scroll-h"));
    a.hScrollSyncAction->setCheckable(true);
    connect(a.hScrollSyncAction, &QAction::toggled, this, [commands](bool on) {
        commands->setHScrollSync(on);
    });

    a.textTargetActions = {a.undoAction,
                           a.redoAction,
                           a.cutAction,
                           a.copyAction,
                           a.pasteAction,
                           a.findAction,
                           a.replaceAction,
                           a.findNextAction,
                           a.findPrevAction,
                           a.findDialogAction};
    a.codeEditorActions = {
        a.wrapAction, a.whitespaceAction, a.indentGuidesAction, a.foldAllAction, a.unfoldAllAction};
}

void MainWindowMenus::saveAll()
{
    for (QTabWidget *pane : m_commands->allTabWidgets()) {
        for (int i = 0; pane && i < pane->count(); ++i)
            m_commands->autosaveTab(pane->widget(i), true);
    }
    m_commands->showStatusMessage(tr("Tudo salvo"), 3000);
}

void MainWindowMenus::updateWorkspaceActions(QAction *settingsAction)
{
    const bool open = !m_commands->workspaceConfigRoot().isEmpty();
    for (QAction *action : {settingsAction,
                            actions.restoreSnapshotAction,
                            actions.exportCopyAction,
                            actions.moveFolderAction}) {
        if (action)
            action->setEnabled(open);
    }
}
