#include "app/config/appconfig.h"
#include "app/core/subsystemregistry.h"
#include "editors/code/iedittarget.h"
#include "window/menus/actiontext.h"
#include "window/menus/iwindowcommands.h"
#include "window/menus/mainwindowmenus.h"
#include "window/status/statusbarcontroller.h"
#include "window/status/zustatusbar.h"

#include <QAction>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

namespace {

class Target : public IEditTarget
{
public:
    QStringList calls;
    void undo() override { calls << "undo"; }
    void redo() override { calls << "redo"; }
    void cut() override { calls << "cut"; }
    void copy() override { calls << "copy"; }
    void paste() override { calls << "paste"; }
};

class Commands : public IWindowCommands
{
public:
    QList<QTabWidget *> panes;
    QList<QWidget *> saved;
    QStringList messages;
    IEditTarget *target = nullptr;
    QString root;
    int zen = 0;
    bool offersAll = false;
    QSet<QWidget *> failing;
    QList<WindowCommand> ran;
    QSet<QChar> hotkeys;

    bool autosaveTab(QWidget *page, bool force) override
    {
        if (force)
            saved << page;
        return !failing.contains(page);
    }
    bool hasCommand(WindowCommand) const override { return offersAll; }
    void runCommand(WindowCommand command) override { ran << command; }
    bool hotkeyRegistered(QChar letter) const override { return hotkeys.contains(letter); }
    QList<QTabWidget *> gridPanes;
    QList<QTabWidget *> paneTabWidgets() override { return gridPanes; }
    QList<QTabWidget *> allTabWidgets() override { return panes; }
    IEditTarget *currentEditTarget() override { return target; }
    QString workspaceConfigRoot() const override { return root; }
    void toggleZenMode() override { ++zen; }
    void showStatusMessage(const QString &text, int) override { messages << text; }
};

// A main window with its activity bar's tool section, built the way the window builds them.
struct BuiltWindow
{
    QMainWindow window;
    QWidget *tools = nullptr;
    MainWindowMenus *menus = nullptr;
    StatusBarController *status = nullptr;

    explicit BuiltWindow(Commands *commands)
    {
        tools = new QWidget(&window);
        auto *layout = new QVBoxLayout(tools);
        menus = new MainWindowMenus(&window, commands);
        menus->setupActions();
        menus->setupMenus();
        menus->setupToolbar(layout);
        auto *bar = new ZuStatusBar(&window);
        window.setStatusBar(bar);
        status = new StatusBarController(&window, commands);
        status->build(bar);
        status->useZoomActions(menus->actions.zoomInAction, menus->actions.zoomOutAction);
    }
};

QStringList visibleTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator())
            texts << "-";
        else if (action->isVisible())
            texts << action->text();
    }
    return texts;
}

} // namespace

class TestMainWindowMenus : public QObject
{
    Q_OBJECT

    QTemporaryDir m_profile;

private slots:
    void initTestCase();
    void shortcutsAreNotShared();
    void everyShortcutOfTheWindowIsUnique();
    void keysWorkWithoutMenuBar();
    void saveAllVisitsEveryPane();
    void saveAllNamesFailedTabs();
    void unofferedEntriesAreHidden();
    void newMenuOptions();
    void topMenusAndAppButton();
    void chromeChoicesFollowConfig();
    void hotkeyLabels();
    void updateEntryAndLabels();
    void editActionsFollowTarget();
    void groupsAndWorkspaceActions();
};

void TestMainWindowMenus::initTestCase()
{
    qputenv("ORVELLE_PROFILE_DIR", m_profile.path().toUtf8());
    QLocale::setDefault(QLocale("pt_BR"));
    // The status bar gets the activity bell that the activity center registers.
    subsystemregistry::registerAll();
}

void TestMainWindowMenus::everyShortcutOfTheWindowIsUnique()
{
    Commands commands;
    commands.offersAll = true;
    BuiltWindow built(&commands);
    QHash<QKeySequence, QString> owners;
    int keys = 0;
    for (QAction *action : built.window.findChildren<QAction *>()) {
        for (const QKeySequence &key : action->shortcuts()) {
            QVERIFY2(!owners.contains(key),
                     qPrintable(key.toString() + " in \"" + owners.value(key) + "\" and \""
                                + action->text() + "\""));
            owners.insert(key, action->text());
            ++keys;
        }
    }
    for (QShortcut *shortcut : built.window.findChildren<QShortcut *>()) {
        QVERIFY2(!owners.contains(shortcut->key()), qPrintable(shortcut->key().toString()));
        owners.insert(shortcut->key(), "shortcut");
    }
    // The keys the menus give, each held once.
    for (const char *key : {"Ctrl+N",       "Ctrl+Shift+N", "Ctrl+O",          "Ctrl+Shift+O",
                            "Ctrl+Shift+V", "Ctrl+Alt+V",   "Ctrl+G",          "Ctrl+/",
                            "Ctrl+F2",      "F2",           "Shift+F2",        "Ctrl+Shift+D",
                            "Ctrl+J",       "Ctrl+Shift+P", "Ctrl+R",          "Ctrl+Shift+K",
                            "Ctrl+T",       "Alt+Left",     "Ctrl+Shift+E",    "Ctrl+Shift+F",
                            "Ctrl+Shift+G", "Ctrl+Shift+A", "Ctrl+Alt+PgDown", "Ctrl+Alt+G",
                            "F5",           "F4",           "Ctrl+Shift+R",    "Ctrl+Alt+D",
                            "Ctrl+Alt+T",   "Ctrl+K",       "Ctrl+I",          "Ctrl+Shift+I",
                            "F1",           "Ctrl+Q",       "Ctrl+S",          "F3"}) {
        QVERIFY2(owners.contains(QKeySequence(QString::fromLatin1(key))), key);
    }
    QVERIFY(keys > 60);
}

void TestMainWindowMenus::keysWorkWithoutMenuBar()
{
    Commands commands;
    commands.offersAll = true;
    BuiltWindow built(&commands);
    built.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&built.window));
    QVERIFY(!built.window.menuBar()->isVisible());
    QTest::keyClick(&built.window, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    QTest::keyClick(&built.window, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(&built.window, Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(
        commands.ran,
        QList<WindowCommand>(
            {WindowCommand::ShowCommandPalette, WindowCommand::NewFile, WindowCommand::GoToLine}));
    // A hidden entry's key does nothing.
    Commands none;
    BuiltWindow bare(&none);
    bare.window.show();
    QVERIFY(QTest::qWaitForWindowActive(&bare.window));
    QTest::keyClick(&bare.window, Qt::Key_N, Qt::ControlModifier);
    QVERIFY(none.ran.isEmpty());
}

void TestMainWindowMenus::shortcutsAreNotShared()
{
    QWidget window;
    Commands commands;
    MainWindowMenus menus(&window, &commands);
    menus.setupActions();
    const WindowActions &a = menus.actions;
    QCOMPARE(a.findNextAction->shortcuts(), QList<QKeySequence>({QKeySequence(Qt::Key_F3)}));
    QCOMPARE(a.findPrevAction->shortcuts(),
             QList<QKeySequence>({QKeySequence(Qt::SHIFT | Qt::Key_F3)}));
    QCOMPARE(a.zoomInAction->shortcuts().size(), 2);
    QCOMPARE(a.zoomInAction->shortcuts().at(0), QKeySequence(QKeySequence::ZoomIn));
    QCOMPARE(a.zoomInAction->shortcuts().at(1), QKeySequence("Ctrl+="));

    // No key is held by two of these actions.
    QHash<QKeySequence, QString> owners;
    for (QAction *action : window.findChildren<QAction *>()) {
        for (const QKeySequence &key : action->shortcuts()) {
            QVERIFY2(
                !owners.contains(key),
                qPrintable(key.toString() + " in " + owners.value(key) + " and " + action->text()));
            owners.insert(key, action->text());
        }
    }
    QVERIFY(!owners.contains(QKeySequence("Ctrl+G")));
    QVERIFY(!owners.contains(QKeySequence("Ctrl+Shift+G")));

    QVERIFY(window.actions().contains(a.printAction));
    QVERIFY(window.actions().contains(a.zenModeAction));
    QVERIFY(window.actions().contains(a.reopenTabAction));
    QVERIFY(!a.zenExitShortcut->isEnabled());
    QCOMPARE(a.zenExitShortcut->key(), QKeySequence(Qt::Key_Escape));
    a.zenModeAction->trigger();
    QCOMPARE(commands.zen, 1);
}

void TestMainWindowMenus::saveAllVisitsEveryPane()
{
    QWidget window;
    Commands commands;
    QTabWidget first;
    QTabWidget second;
    auto *a = new QLabel;
    auto *b = new QLabel;
    first.addTab(a, "a");
    second.addTab(b, "b");
    commands.panes = {&first, &second};
    MainWindowMenus menus(&window, &commands);
    menus.setupActions();
    menus.actions.saveAllAction->trigger();
    QCOMPARE(commands.saved, QList<QWidget *>({a, b}));
    QCOMPARE(commands.messages, QStringList({"Tudo salvo"}));
}

void TestMainWindowMenus::saveAllNamesFailedTabs()
{
    QWidget window;
    Commands commands;
    QTabWidget first;
    QTabWidget second;
    auto *a = new QLabel;
    auto *b = new QLabel;
    auto *c = new QLabel;
    first.addTab(a, "nota.md");
    first.addTab(b, "&lista.txt");
    second.addTab(c, "dados.csv");
    commands.panes = {&first, &second};
    commands.failing = {b, c};
    MainWindowMenus menus(&window, &commands);
    menus.setupActions();
    menus.actions.saveAllAction->trigger();
    // Every page was still offered to the save, and the message names the two failures.
    QCOMPARE(commands.saved, QList<QWidget *>({a, b, c}));
    QCOMPARE(commands.messages.size(), 1);
    QVERIFY(!commands.messages.first().contains("Tudo salvo"));
    QVERIFY(commands.messages.first().contains("lista.txt"));
    QVERIFY(commands.messages.first().contains("dados.csv"));
    QVERIFY(!commands.messages.first().contains("nota.md"));
}

void TestMainWindowMenus::unofferedEntriesAreHidden()
{
    Commands commands;
    BuiltWindow built(&commands);
    const WindowMenus &m = built.menus->menus;
    QCOMPARE(m.topMenus.size(), 8);
    // The file menu keeps what always works: save, tabs, quit (print waits for its service).
    QMenu *file = m.topMenus.at(0);
    QStringList texts = visibleTexts(file);
    texts.removeAll("-");
    QCOMPARE(texts,
             QStringList({"&Salvar",
                          "Salvar &como...",
                          "Salvar &tudo",
                          "&Fechar aba",
                          "Fechar &todas as abas",
                          "&Reabrir aba fechada",
                          "Sai&r"}));
    QVERIFY(!m.goToLineAction->isVisible());
    QVERIFY(!m.caseMenu->menuAction()->isVisible());
    QVERIFY(!m.layoutMenu->menuAction()->isVisible());
    QVERIFY(!m.graphAction->isVisible());
    QVERIFY(!built.window.findChild<QToolButton *>("activityGraph"));
    QVERIFY(!built.window.findChild<QToolButton *>("activityTerminal")->isVisibleTo(&built.window));
    // The split button waits for a tab in a pane.
    QVERIFY(!built.menus->splitButton->isVisibleTo(&built.window));
    // The activity panel entry is wired by the status bar's bell.
    QAction *activity = nullptr;
    for (QAction *action : built.window.actions()) {
        if (action->objectName() == "windowActivityPanel")
            activity = action;
    }
    QVERIFY(activity && activity->isVisible());
}

void TestMainWindowMenus::newMenuOptions()
{
    Commands commands;
    commands.offersAll = true;
    QWidget window;
    QMenu plain;
    NewMenuOpts opts;
    opts.plainFilesOnly = true;
    opts.withScratchpad = true;
    opts.withNewWindow = true;
    QList<WindowCommand> prepared;
    MainWindowMenus::fillNewActions(
        &plain,
        &window,
        &commands,
        [&prepared](const std::function<void()> &) { prepared << WindowCommand::NewNote; },
        opts);
    QCOMPARE(visibleTexts(&plain),
             QStringList({"Nova &nota (.md)",
                          "Novo arquivo de &texto (.txt)",
                          "Novo arquivo de &código",
                          "Nova nota a partir de &modelo...",
                          "Arquivo Markdown &Seguro",
                          "Nova &imagem em branco",
                          "Novo &rascunho",
                          "-",
                          "Nova &pasta",
                          "Nova &janela"}));
    // No Ctrl+N outside the menu bar's copy; the runner decides, except for the new window.
    for (QAction *action : plain.actions())
        QVERIFY(action->shortcuts().isEmpty());
    plain.actions().at(0)->trigger();
    QVERIFY(commands.ran.isEmpty());
    QCOMPARE(prepared.size(), 1);
    plain.actions().last()->trigger();
    QCOMPARE(commands.ran, QList<WindowCommand>({WindowCommand::NewWindow}));

    // Feature entries follow their group in every built menu.
    QMenu full;
    NewMenuOpts menuBar;
    menuBar.withShortcut = true;
    MainWindowMenus::fillNewActions(
        &full, &window, &commands, [](const std::function<void()> &work) { work(); }, menuBar);
    QAction *tasks = nullptr;
    for (QAction *action : full.actions()) {
        if (action->objectName() == "newTask")
            tasks = action;
    }
    QVERIFY(tasks);
    QCOMPARE(full.actions().at(1)->shortcut(), QKeySequence(QKeySequence::New));
    AppConfig &config = AppConfig::instance();
    config.setFeatureEnabled(Feature::Tasks, false);
    QVERIFY(!tasks->isVisible());
    config.setFeatureEnabled(Feature::Tasks, true);
    QVERIFY(tasks->isVisible());
    // The code submenu's labels are not translated and its tooltips are the suffixes.
    QMenu *code = full.actions().at(2)->menu();
    QCOMPARE(code->actions().first()->text(), QString("Python"));
    QCOMPARE(code->actions().first()->toolTip(), QString(".py"));
}

void TestMainWindowMenus::topMenusAndAppButton()
{
    Commands commands;
    commands.offersAll = true;
    AppConfig::instance().setChromeMenuBar(false);
    BuiltWindow built(&commands);
    const WindowMenus &m = built.menus->menus;
    QStringList titles;
    for (QMenu *menu : m.topMenus)
        titles << menu->title();
    QCOMPARE(titles,
             QStringList({"&Arquivo",
                          "&Editar",
                          "E&xibir",
                          "&Janela",
                          "&Ferramentas",
                          "&Geral",
                          "&IA",
                          "&Ajuda"}));
    QList<QMenu *> submenus;
    for (QAction *action : m.appMenuButton->menu()->actions())
        submenus << action->menu();
    QCOMPARE(submenus, m.topMenus);
    QVERIFY(m.appMenuButton->isVisibleTo(&built.window));
    // The AI and General buttons open the very menus of the menu structure.
    QCOMPARE(built.window.findChild<QToolButton *>("activityAi")->menu(), m.aiMenu);
    QCOMPARE(built.window.findChild<QToolButton *>("activityGeneral")->menu(), m.generalMenu);
    QVERIFY(built.window.findChild<QToolButton *>("activityGraph"));
    QCOMPARE(m.graphAction->toolTip(), QString("Grafo de conexões"));

    AppConfig::instance().setChromeMenuBar(true);
    QVERIFY(!m.appMenuButton->isVisibleTo(&built.window));
    QCOMPARE(built.window.menuBar()->actions().size(), 8);
    AppConfig::instance().setChromeMenuBar(false);
    AppConfig::instance().setChromeMenuBar(true);
    QCOMPARE(built.window.menuBar()->actions().size(), 8);
    AppConfig::instance().setChromeMenuBar(false);

    // The split button shows once a pane holds a tab.
    QTabWidget pane;
    commands.gridPanes = {&pane};
    built.menus->refreshSplitButton();
    QVERIFY(!built.menus->splitButton->isVisibleTo(&built.window));
    pane.addTab(new QLabel, "a");
    built.menus->refreshSplitButton();
    QVERIFY(built.menus->splitButton->isVisibleTo(&built.window));
}

void TestMainWindowMenus::chromeChoicesFollowConfig()
{
    Commands commands;
    BuiltWindow built(&commands);
    QMenu *view = built.menus->menus.topMenus.at(2);
    QMenu *chrome = view->actions().last()->menu();
    QVERIFY(chrome);
    QAction *comfortable = chrome->actions().at(2);
    comfortable->trigger();
    AppConfig &config = AppConfig::instance();
    QCOMPARE(config.chromePreset(), 3);
    QCOMPARE(config.chromeIconSize, 24);
    QVERIFY(comfortable->isChecked());
    // Clicking the checked preset again leaves it checked.
    comfortable->trigger();
    QVERIFY(comfortable->isChecked());
    QMenu *sizes = chrome->actions().last()->menu();
    QAction *medium = sizes->actions().at(1);
    medium->trigger();
    QCOMPARE(config.chromeIconSize, 20);
    QVERIFY(medium->isChecked());
    for (int i = 0; i < 3; ++i)
        QVERIFY(!chrome->actions().at(i)->isChecked());
    config.setChromeIconSize(28);
    for (QAction *action : sizes->actions())
        QVERIFY(!action->isChecked());
    config.applyChromePreset(1);
    QVERIFY(chrome->actions().at(0)->isChecked());
}

void TestMainWindowMenus::hotkeyLabels()
{
    Commands commands;
    commands.offersAll = true;
    commands.hotkeys = {'P', 'S'};
    BuiltWindow built(&commands);
    QMenu *general = built.menus->menus.generalMenu;
    QAction *capture = nullptr;
    for (QAction *action : general->actions()) {
        if (action->objectName() == "quickCapture")
            capture = action;
    }
    QCOMPARE(capture->text(), QString("Captura rápi&da..."));
    QAction *screen = built.menus->menus.captureMenu->actions().at(1);
    QCOMPARE(screen->text(), QString("Ca&pturar tela...\tCtrl+Alt+P"));
    commands.hotkeys = {'N'};
    emit general->aboutToShow();
    QCOMPARE(capture->text(), QString("Captura rápi&da...\tCtrl+Alt+N"));
    QCOMPARE(screen->text(), QString("Ca&pturar tela...\tCtrl+Alt+P"));
    emit built.menus->menus.captureMenu->aboutToShow();
    QCOMPARE(screen->text(), QString("Ca&pturar tela..."));
    QVERIFY(capture->statusTip().startsWith("Recurso geral"));
}

void TestMainWindowMenus::updateEntryAndLabels()
{
    QAction update;
    MainWindowMenus::setUpdateEntry(&update, QString());
    QVERIFY(!update.isEnabled());
    QCOMPARE(update.text(), QString("Baixar &nova versão..."));
    QCOMPARE(update.toolTip(), QString("Você já tem a versão mais recente."));
    MainWindowMenus::setUpdateEntry(&update, "1.2.0");
    QVERIFY(update.isEnabled());
    QCOMPARE(update.text(), QString("Baixar &nova versão 1.2.0..."));

    const QString page = MainWindowMenus::onlineHelpUrl(QString());
    QCOMPARE(MainWindowMenus::onlineHelpUrl("pt_BR"), page);
    QCOMPARE(MainWindowMenus::onlineHelpUrl("en_US"), page + "-en");
    QCOMPARE(MainWindowMenus::onlineHelpUrl("de_DE"), page + "-de");

    QCOMPARE(actiontext::plainLabel("Gra&fo de conexões\tCtrl+Alt+G"),
             QString("Grafo de conexões"));
    QCOMPARE(actiontext::plainLabel("Graph (&G)"), QString("Graph"));
    QCOMPARE(actiontext::plainLabel("A && B"), QString("A & B"));
}

void TestMainWindowMenus::editActionsFollowTarget()
{
    QWidget window;
    Commands commands;
    MainWindowMenus menus(&window, &commands);
    menus.setupActions();
    menus.actions.undoAction->trigger();
    Target target;
    commands.target = &target;
    menus.actions.undoAction->trigger();
    menus.actions.pasteAction->trigger();
    QCOMPARE(target.calls, QStringList({"undo", "paste"}));
    QVERIFY(menus.actions.undoAction->shortcuts().isEmpty());
    QCOMPARE(menus.actions.copyAction->toolTip(), QString("Copiar (Ctrl+C)"));
}

void TestMainWindowMenus::groupsAndWorkspaceActions()
{
    QWidget window;
    Commands commands;
    MainWindowMenus menus(&window, &commands);
    menus.setupActions();
    QCOMPARE(menus.actions.textTargetActions.size(), 10);
    QCOMPARE(menus.actions.textTargetActions.last(), menus.actions.findDialogAction);
    QCOMPARE(menus.actions.codeEditorActions.size(), 5);
    QList<QAction *> group = menus.actions.codeEditorActions;
    group << nullptr;
    MainWindowMenus::setGroupEnabled(group, false);
    QVERIFY(!menus.actions.wrapAction->isEnabled());

    QAction settings;
    QAction exportCopy;
    menus.actions.exportCopyAction = &exportCopy;
    menus.updateWorkspaceActions(&settings);
    QVERIFY(!settings.isEnabled());
    QVERIFY(!exportCopy.isEnabled());
    commands.root = "/w/proj";
    menus.updateWorkspaceActions(&settings);
    QVERIFY(settings.isEnabled());
    QVERIFY(exportCopy.isEnabled());
}

QTEST_MAIN(TestMainWindowMenus)
#include "tst_mainwindowmenus.moc"
