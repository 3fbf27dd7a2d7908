#include "window/menus/mainwindowmenus.h"

#include "app/config/appconfig.h"
#include "window/icons/icons.h"
#include "window/menus/actiontext.h"
#include "window/menus/viewtoolbar.h"
#include "window/viewapi/ifiletab.h"

#include <QAction>
#include <QBoxLayout>
#include <QMainWindow>
#include <QMenu>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>

namespace {

QString pageTitle(QTabWidget *pane, int index)
{
    QWidget *page = pane->widget(index);
    if (auto *tab = dynamic_cast<IFileTab *>(page)) {
        const QString title = tab->title();
        if (!title.isEmpty())
            return title;
    }
    QString text = pane->tabText(index);
    text.remove(QLatin1Char('&'));
    return text;
}

} // namespace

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
        action->setIcon(icons::icon(icon));
    return action;
}

void MainWindowMenus::setGroupEnabled(const QList<QAction *> &group, bool enabled)
{
    for (QAction *action : group) {
        if (action)
            action->setEnabled(enabled);
    }
}

// ---- window actions

void MainWindowMenus::setupActions()
{
    IWindowCommands *commands = m_commands;
    WindowActions &a = actions;

    a.printAction = makeAction(tr("&Imprimir..."), QStringLiteral("printer"));
    a.printAction->setObjectName(QStringLiteral("filePrint"));
    a.printAction->setShortcut(QKeySequence::Print);
    connect(a.printAction, &QAction::triggered, this, [commands] { commands->printCurrent(); });
    // Printing arrives with the print service; until then the entry and Ctrl+P stay off.
    a.printAction->setVisible(commands->hasCommand(WindowCommand::PrintCurrent));
    a.printAction->setEnabled(a.printAction->isVisible());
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

    const viewtoolbar::EditActions edit = viewtoolbar::createEditActions(
        m_window, [commands] { return commands->currentEditTarget(); });
    a.undoAction = edit.undo;
    a.redoAction = edit.redo;
    a.cutAction = edit.cut;
    a.copyAction = edit.copy;
    a.pasteAction = edit.paste;

    a.findAction = makeAction(tr("&Localizar..."), QStringLiteral("magnifier.png"));
    a.findAction->setShortcut(QKeySequence::Find);
    connect(a.findAction, &QAction::triggered, this, [commands] { commands->showFindBar(); });

    a.replaceAction = makeAction(tr("&Substituir..."), QStringLiteral("edit-replace.png"));
    // Ctrl+H everywhere: the standard Replace binding is Ctrl+H only on Windows (Ctrl+R on KDE,
    // none on other Linux desktops).
    a.replaceAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_H));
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
    // Every page goes through the window's own save; the message says what really happened.
    QStringList failed;
    for (QTabWidget *pane : m_commands->allTabWidgets()) {
        for (int i = 0; pane && i < pane->count(); ++i) {
            if (!m_commands->autosaveTab(pane->widget(i), true))
                failed << pageTitle(pane, i);
        }
    }
    if (failed.isEmpty()) {
        m_commands->showStatusMessage(tr("Tudo salvo"), 3000);
        return;
    }
    m_commands->showStatusAlert(
        tr("Não foi possível salvar %n aba(s): %1", nullptr, int(failed.size()))
            .arg(failed.join(QStringLiteral(", "))),
        8000,
        tr("Falha ao salvar %n aba(s)", nullptr, int(failed.size())));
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

// ---- helpers of the menus

QAction *MainWindowMenus::addCommand(QMenu *menu,
                                     const QString &text,
                                     const QString &icon,
                                     WindowCommand command,
                                     const QKeySequence &key,
                                     const QString &objectName)
{
    QAction *action = makeAction(text, icon);
    if (!key.isEmpty())
        action->setShortcut(key);
    if (!objectName.isEmpty())
        action->setObjectName(objectName);
    action->setVisible(m_commands->hasCommand(command));
    IWindowCommands *commands = m_commands;
    connect(action, &QAction::triggered, m_window, [commands, command] {
        commands->runCommand(command);
    });
    if (menu)
        menu->addAction(action);
    return action;
}

void MainWindowMenus::bindFeature(QAction *action, WindowCommand command, Feature feature)
{
    if (!action)
        return;
    if (m_commands->hasCommand(command))
        features::bindVisible(action, feature);
    else
        action->setVisible(false);
}

void MainWindowMenus::followSetting(QAction *action,
                                    WindowCommand command,
                                    std::function<bool()> setting)
{
    if (!action)
        return;
    const bool offered = m_commands->hasCommand(command);
    action->setVisible(offered && setting());
    if (!offered)
        return;
    connect(&AppConfig::instance(), &AppConfig::changed, action, [action, setting] {
        action->setVisible(setting());
    });
}

void MainWindowMenus::hideIfEmpty(QMenu *menu)
{
    if (!menu)
        return;
    bool any = false;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator() && action->isVisible()) {
            any = true;
            break;
        }
    }
    menu->menuAction()->setVisible(any);
}

QMenu *MainWindowMenus::newTopLevelMenu(const QString &title)
{
    auto *menu = new QMenu(title, m_window);
    menus.topMenus.append(menu);
    return menu;
}

// ---- the menus

void MainWindowMenus::setupMenus()
{
    buildFileMenu();
    buildEditMenu();
    buildViewMenu();
    buildWindowMenu();
    buildToolsMenu();
    buildGeneralMenu();
    if (auto *gear = m_window->findChild<QToolButton *>(QStringLiteral("activityGear"))) {
        if (gear->menu())
            fillGearMenu(gear->menu());
    }
    buildAiMenu();
    buildHelpMenu();
    registerShortcuts();
    if (auto *window = qobject_cast<QMainWindow *>(m_window))
        window->menuBar()->hide();
}

void MainWindowMenus::registerShortcuts()
{
    // Menus outside a visible menu bar do not hand their keys to Qt's shortcut map, so the
    // window carries every action that has a key; each action still holds its key once.
    QList<QMenu *> pending = menus.topMenus;
    while (!pending.isEmpty()) {
        QMenu *menu = pending.takeFirst();
        for (QAction *action : menu->actions()) {
            if (QMenu *sub = action->menu()) {
                if (!pending.contains(sub))
                    pending.append(sub);
                continue;
            }
            if (!action->shortcuts().isEmpty() && !m_window->actions().contains(action))
                m_window->addAction(action);
        }
    }
}

// ---- the activity bar

void MainWindowMenus::setupToolbar(QBoxLayout *activityToolsLayout)
{
    QWidget *parent = activityToolsLayout->parentWidget();
    auto button
        = [&](const char *name, const QString &icon, const QString &tip, const QString &text) {
              auto *b = new QToolButton(parent);
              b->setObjectName(QLatin1String(name));
              b->setAutoRaise(true);
              b->setIcon(icons::icon(icon));
              b->setToolTip(tip);
              b->setText(text);
              b->setPopupMode(QToolButton::InstantPopup);
              activityToolsLayout->addWidget(b);
              menus.toolButtons.append(b);
              return b;
          };
    auto sized = [](QToolButton *b) {
        b->setIconSize(QSize(16, 16));
        return b;
    };

    // 1: every top-level menu as a submenu.
    QToolButton *app
        = button("activityAppMenu", QStringLiteral("app-menu"), tr("Menu completo"), tr("Menu"));
    auto *appMenu = new QMenu(app);
    for (QMenu *menu : std::as_const(menus.topMenus))
        appMenu->addMenu(menu);
    app->setMenu(appMenu);
    menus.appMenuButton = app;
    activityToolsLayout->addSpacing(6);

    // 2: New.
    QToolButton *newButton
        = sized(button("activityNew", QStringLiteral("document--plus"), tr("Novo..."), tr("Novo")));
    auto *newMenu = new QMenu(newButton);
    NewMenuOpts opts;
    opts.withScratchpad = true;
    opts.withNewWindow = true;
    fillNewActions(
        newMenu, m_window, m_commands, [](const std::function<void()> &work) { work(); }, opts);
    newButton->setMenu(newMenu);

    // 3: Open.
    QToolButton *openButton = sized(button(
        "activityOpen", QStringLiteral("folder-open-document"), tr("Abrir..."), tr("Abrir")));
    auto *openMenu = new QMenu(openButton);
    openMenu->setToolTipsVisible(true);
    fillOpenActions(openMenu, false, QStringLiteral("activity"), true);
    openButton->setMenu(openMenu);

    // 4: Save.
    QToolButton *saveButton
        = sized(button("activitySave", QStringLiteral("disk"), tr("Salvar..."), tr("Salvar")));
    auto *saveMenu = new QMenu(saveButton);
    saveMenu->addAction(actions.saveAction);
    saveMenu->addAction(actions.saveAsAction);
    saveMenu->addAction(actions.saveAllAction);
    saveButton->setMenu(saveMenu);
    activityToolsLayout->addSpacing(6);

    auto dropDown = [&](const char *name, const char *icon, const QString &label) {
        QToolButton *b = sized(button(name, QLatin1String(icon), label, label));
        auto *menu = new QMenu(b);
        b->setMenu(menu);
        return menu;
    };

    // 5: Go to.
    QMenu *goTo = dropDown("activityGoTo", "application-text.png", tr("Ir para"));
    goTo->addAction(menus.quickOpenAction);
    goTo->addAction(menus.taskPaletteAction);
    goTo->addSeparator();
    goTo->addAction(menus.goToLineAction);
    hideIfEmpty(goTo);
    static_cast<QToolButton *>(goTo->parentWidget())->setVisible(goTo->menuAction()->isVisible());

    // 6: Split, shown while a pane holds a tab.
    QMenu *split = dropDown("activitySplit", "arrow-split.png", tr("Dividir"));
    split->addAction(menus.splitRightAction);
    split->addAction(menus.unsplitAction);
    split->addMenu(menus.layoutMenu);
    split->addSeparator();
    split->addAction(actions.scrollSyncAction);
    split->addAction(actions.hScrollSyncAction);
    splitButton = static_cast<QToolButton *>(split->parentWidget());
    activityToolsLayout->addSpacing(6);
    refreshSplitButton();

    // 7: Terminal.
    QToolButton *terminalButton = sized(button("activityTerminal",
                                               QStringLiteral("application-terminal"),
                                               tr("Terminal (Ctrl+')"),
                                               tr("Terminal")));
    menus.terminalMenu = new QMenu(terminalButton);
    terminalButton->setMenu(menus.terminalMenu);
    IWindowCommands *commands = m_commands;
    QMenu *terminalMenu = menus.terminalMenu;
    connect(terminalMenu, &QMenu::aboutToShow, this, [commands, terminalMenu] {
        terminalMenu->clear();
        commands->fillTerminalMenu(terminalMenu);
    });
    if (m_commands->hasCommand(WindowCommand::TerminalMenu))
        features::bindVisible(terminalButton, Feature::Terminal);
    else
        terminalButton->setVisible(false);

    // 8: AI, the top-level menu itself.
    QToolButton *aiButton = sized(button("activityAi", QStringLiteral("wand"), tr("IA"), tr("IA")));
    aiButton->setMenu(menus.aiMenu);

    // 9: Tools.
    QMenu *tools = dropDown("activityTools", "wrench.png", tr("Ferramentas"));
    tools->setToolTipsVisible(true);
    tools->addAction(menus.compareFilesAction);
    tools->addAction(menus.reviewChangesAction);
    tools->addAction(menus.noteQueryAction);
    tools->addSeparator();
    tools->addMenu(menus.runMenu);
    if (m_commands->hasCommand(WindowCommand::ProjectTasks)) {
        if (QMenu *tasks = m_commands->projectTasksMenu())
            tools->addMenu(tasks);
    }
    tools->addMenu(menus.workspaceMenu);
    hideIfEmpty(tools);
    static_cast<QToolButton *>(tools->parentWidget())->setVisible(tools->menuAction()->isVisible());

    // 10: General, the top-level menu itself.
    QToolButton *general
        = sized(button("activityGeneral", QStringLiteral("orvelle"), tr("Geral"), tr("Geral")));
    general->setMenu(menus.generalMenu);

    // 11: Graph, decided once.
    if (menus.graphAction && menus.graphAction->isVisible() && AppConfig::instance().featureGraph) {
        menus.graphAction->setIconText(tr("Grafo"));
        menus.graphAction->setToolTip(actiontext::plainLabel(menus.graphAction->text()));
        auto *graph = new QToolButton(parent);
        graph->setObjectName(QStringLiteral("activityGraph"));
        graph->setAutoRaise(true);
        graph->setIconSize(QSize(16, 16));
        graph->setDefaultAction(menus.graphAction);
        activityToolsLayout->addWidget(graph);
        menus.toolButtons.append(graph);
    }

    connect(&AppConfig::instance(), &AppConfig::changed, this, &MainWindowMenus::applyChrome);
    applyChrome();
}

void MainWindowMenus::refreshSplitButton()
{
    if (!splitButton)
        return;
    bool any = false;
    for (QTabWidget *pane : m_commands->paneTabWidgets()) {
        if (pane && pane->count() > 0) {
            any = true;
            break;
        }
    }
    splitButton->setVisible(any);
}

void MainWindowMenus::applyChrome()
{
    const AppConfig &c = AppConfig::instance();
    if (auto *window = qobject_cast<QMainWindow *>(m_window)) {
        if (c.chromeMenuBar && !m_menuBarFilled) {
            for (QMenu *menu : std::as_const(menus.topMenus))
                window->menuBar()->addMenu(menu);
            m_menuBarFilled = true;
        }
    }
    // The window shows or hides the bar itself (zen mode keeps it hidden) and sizes the
    // activity bar's buttons.
    if (menus.appMenuButton)
        menus.appMenuButton->setVisible(!c.chromeMenuBar);
}
