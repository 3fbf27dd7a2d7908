#include "window/menus/mainwindowmenus.h"

#include "app/config/appconfig.h"
#include "app/catalogs/updatechecker.h"
#include "window/menus/actiontext.h"
#include "window/icons/icons.h"
#include "window/viewapi/ifiletab.h"
#include "window/tabs/panemanager.h"
#include "window/tabs/tesseltabwidget.h"
#include "window/menus/viewtoolbar.h"

#include <QAction>
#include <QActionGroup>
#include <QBoxLayout>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QShortcut>
#include <QTabWidget>
#include <QToolButton>
#include <QUrl>
#include <QWidget>

namespace {

const char kLayoutRows[] = "zuLayoutRows";
const char kLayoutCols[] = "zuLayoutCols";
const char kHotkeyBase[] = "zuHotkeyBase";
const char kHotkeyKey[] = "zuHotkeyKey";
const char kOnlineHelpPage[] = "https://orvelle.app/ajuda";
const char kDownloadPage[] = "https://orvelle.app/baixar";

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

AppConfig &config()
{
    return AppConfig::instance();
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
    connect(&config(), &AppConfig::changed, action, [action, setting] {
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

void MainWindowMenus::buildFileMenu()
{
    QMenu *file = newTopLevelMenu(tr("&Arquivo"));
    file->setToolTipsVisible(true);

    QMenu *newMenu = file->addMenu(icons::icon(QStringLiteral("document--plus.png")), tr("&Novo"));
    NewMenuOpts newOpts;
    newOpts.withShortcut = true;
    newOpts.withScratchpad = true;
    fillNewActions(
        newMenu, m_window, m_commands, [](const std::function<void()> &work) { work(); }, newOpts);
    hideIfEmpty(newMenu);

    addCommand(file,
               tr("Nova &janela"),
               QStringLiteral("new-window"),
               WindowCommand::NewWindow,
               QKeySequence(QStringLiteral("Ctrl+Shift+N")));

    QMenu *open
        = file->addMenu(icons::icon(QStringLiteral("folder-open-document.png")), tr("&Abrir"));
    open->menuAction()->setObjectName(QStringLiteral("fileOpenMenu"));
    open->setToolTipsVisible(true);
    fillOpenActions(open, true, QStringLiteral("file"), false);
    hideIfEmpty(open);

    addCommand(file,
               tr("&Clonar repositório Git..."),
               QStringLiteral("folder-down"),
               WindowCommand::CloneRepository,
               {},
               QStringLiteral("fileCloneRepo"));
    QAction *syncFolder = addCommand(file,
                                     tr("Sincroni&zar esta pasta..."),
                                     QStringLiteral("sync-cloud-folder"),
                                     WindowCommand::SyncThisFolder,
                                     {},
                                     QStringLiteral("fileSyncFolder"));
    QAction *openCloud = addCommand(file,
                                    tr("Abrir pasta da n&uvem..."),
                                    QStringLiteral("sync-open-cloud"),
                                    WindowCommand::OpenCloudFolder,
                                    {},
                                    QStringLiteral("fileOpenCloud"));
    // The explorer window never offers the cloud entries.
    if (m_commands->isExplorerWindow()) {
        syncFolder->setVisible(false);
        openCloud->setVisible(false);
    } else {
        bindFeature(syncFolder, WindowCommand::SyncThisFolder, Feature::Sync);
        bindFeature(openCloud, WindowCommand::OpenCloudFolder, Feature::Sync);
    }
    addCommand(file,
               tr("&Histórico local..."),
               QStringLiteral("clock-history.png"),
               WindowCommand::ShowLocalHistory);
    file->addSeparator();

    QMenu *exportNote
        = file->addMenu(icons::icon(QStringLiteral("document-pdf.png")), tr("&Exportar nota"));
    menus.exportNoteMenuAction = exportNote->menuAction();
    if (m_commands->hasCommand(WindowCommand::ExportNote))
        m_commands->fillExportNoteMenu(exportNote);
    else
        exportNote->menuAction()->setVisible(false);
    QAction *exportFolder = addCommand(file,
                                       tr("Exportar &pasta..."),
                                       QStringLiteral("folder-export"),
                                       WindowCommand::ExportFolder);
    exportFolder->setToolTip(
        tr("A pasta aberta vira um site HTML, um conjunto de documentos ou Markdown para "
           "publicar"));
    QAction *importDoc = addCommand(file,
                                    tr("I&mportar documento como nota..."),
                                    QStringLiteral("note--import"),
                                    WindowCommand::ImportDocuments);
    importDoc->setToolTip(tr("Word, OpenOffice, EPUB, RTF, LaTeX, HTML, PDF e outros viram notas "
                             "ao lado do original"));
    QAction *importApp = addCommand(file,
                                    tr("Importar de outro a&plicativo..."),
                                    QStringLiteral("note--import"),
                                    WindowCommand::ImportFromOtherApp,
                                    {},
                                    QStringLiteral("fileImportOtherApp"));
    importApp->setToolTip(tr("Um export do Notion, do Evernote, do Joplin, do Logseq ou do Roam "
                             "vira notas nossas, com os links entre elas reescritos"));
    file->addAction(actions.printAction);
    file->addSeparator();
    file->addAction(actions.saveAction);
    file->addAction(actions.saveAsAction);
    file->addAction(actions.saveAllAction);
    file->addSeparator();
    file->addAction(actions.closeTabAction);
    file->addAction(actions.closeAllTabsAction);
    file->addAction(actions.reopenTabAction);
    file->addSeparator();
    QAction *quit = makeAction(tr("Sai&r"), QStringLiteral("app-quit"));
    // Some platform themes bind no Quit key; Ctrl+Q is the Linux desktops' own.
    const QList<QKeySequence> quitKeys = QKeySequence::keyBindings(QKeySequence::Quit);
    quit->setShortcuts(quitKeys.isEmpty()
                           ? QList<QKeySequence>{QKeySequence(QStringLiteral("Ctrl+Q"))}
                           : quitKeys);
    QWidget *window = m_window;
    connect(quit, &QAction::triggered, window, [window] { window->close(); });
    file->addAction(quit);
}

void MainWindowMenus::fillNewActions(QMenu *menu,
                                     QWidget *window,
                                     IWindowCommands *commands,
                                     const Runner &runner,
                                     const NewMenuOpts &opts)
{
    menu->setToolTipsVisible(true);
    auto tr = [](const char *text) {
        return QCoreApplication::translate("MainWindowMenus", text);
    };
    auto entry = [&](const QString &text,
                     const QIcon &icon,
                     const QString &tip,
                     WindowCommand command) -> QAction * {
        QAction *action = menu->addAction(icon, text);
        action->setToolTip(tip);
        action->setVisible(commands->hasCommand(command));
        connect(action, &QAction::triggered, window, [runner, commands, command] {
            runner([commands, command] { commands->runCommand(command); });
        });
        return action;
    };
    auto named = [](const char *name) {
        return icons::icon(QLatin1String(name));
    };
    auto feature = [commands](QAction *action, WindowCommand command, Feature group) {
        if (commands->hasCommand(command))
            features::bindVisible(action, group);
    };

    entry(tr("Nova &nota (.md)"),
          named("ft-markdown.png"),
          tr("Nota Markdown vazia, com preview, sumário e wikilinks"),
          WindowCommand::NewNote)
        ->setObjectName(QStringLiteral("newNote"));
    QAction *text = entry(tr("Novo arquivo de &texto (.txt)"),
                          named("document--plus.png"),
                          tr("Arquivo de texto vazio"),
                          WindowCommand::NewFile);
    if (opts.withShortcut)
        text->setShortcut(QKeySequence::New);

    QMenu *code = menu->addMenu(named("document-code.png"), tr("Novo arquivo de &código"));
    code->setToolTip(tr("Para outra extensão, crie um arquivo e renomeie (F2)"));
    code->setToolTipsVisible(true);
    static const std::pair<const char *, const char *> languages[] = {
        {"Python", "py"},
        {"JavaScript", "js"},
        {"TypeScript", "ts"},
        {"SQL", "sql"},
        {"JSON", "json"},
        {"YAML", "yaml"},
        {"HTML", "html"},
        {"CSS", "css"},
        {"C++", "cpp"},
        {"C/C++ (header)", "h"},
        {"C#", "cs"},
        {"Shell (.sh)", "sh"},
        {"Batch (.bat)", "bat"},
    };
    for (const auto &[label, suffixText] : languages) {
        const QString suffix = QLatin1String(suffixText);
        QAction *action
            = code->addAction(icons::forFile(QStringLiteral("x.") + suffix), QLatin1String(label));
        action->setToolTip(QStringLiteral(".%1").arg(suffix));
        connect(action, &QAction::triggered, window, [runner, commands, suffix] {
            runner([commands, suffix] { commands->newCodeFile(suffix); });
        });
    }
    code->menuAction()->setVisible(commands->hasCommand(WindowCommand::NewCodeFile));

    entry(tr("Nova nota a partir de &modelo..."),
          named("document-text.png"),
          tr("Nota .md criada de um modelo da pasta \"Modelos\"/\"Templates\" do espaço "
             "(placeholders {{titulo}}, {{data}}, {{hora}})"),
          WindowCommand::NewNoteFromTemplate)
        ->setObjectName(QStringLiteral("newNoteFromTemplate"));

    if (!opts.plainFilesOnly) {
        struct Bundle
        {
            const char *text;
            const char *icon;
            const char *name;
            const char *tip;
            Feature group;
            WindowCommand command;
        };
        static const Bundle bundles[] = {
            {QT_TRANSLATE_NOOP("MainWindowMenus", "Novo caderno de &Blocos"),
             "notebook--plus.png",
             "newBlocks",
             QT_TRANSLATE_NOOP(
                 "MainWindowMenus",
                 "Caderno de células de código/markdown executáveis, estilo notebook (pasta .zub)"),
             Feature::Blocks,
             WindowCommand::NewBlocks},
            {QT_TRANSLATE_NOOP("MainWindowMenus", "Novo quadro de &Tarefas"),
             "task--plus.png",
             "newTask",
             QT_TRANSLATE_NOOP("MainWindowMenus",
                               "Quadro de tarefas com Kanban, tabela e Gantt (pasta .zut)"),
             Feature::Tasks,
             WindowCommand::NewTask},
            {QT_TRANSLATE_NOOP("MainWindowMenus", "Nova Ta&bela Personalizada"),
             "table.png",
             "newCustomTable",
             QT_TRANSLATE_NOOP(
                 "MainWindowMenus",
                 "Tabela com colunas que você define: texto, número, data, lista, senha (.zud)"),
             Feature::CustomTables,
             WindowCommand::NewCustomTable},
            {QT_TRANSLATE_NOOP("MainWindowMenus", "Nova &Base (consulta de notas)"),
             "funnel.png",
             "newBase",
             QT_TRANSLATE_NOOP("MainWindowMenus",
                               "Visão salva sobre as notas: filtra por tipo e propriedades, em "
                               "tabela ou quadro (.zuq)"),
             Feature::Bases,
             WindowCommand::NewBase},
            {QT_TRANSLATE_NOOP("MainWindowMenus", "Novo can&vas"),
             nullptr,
             "newCanvas",
             QT_TRANSLATE_NOOP("MainWindowMenus",
                               "Cartões, formas e setas num espaço livre, para mapear notas ou "
                               "desenhar um diagrama (.canvas, o formato aberto do Obsidian)"),
             Feature::Canvas,
             WindowCommand::NewCanvas},
            {QT_TRANSLATE_NOOP("MainWindowMenus", "Novo teste de &API"),
             "chain.png",
             "newHttpTest",
             QT_TRANSLATE_NOOP(
                 "MainWindowMenus",
                 "Testes de requisição HTTP com variáveis e snapshot da resposta (.zuh)"),
             Feature::HttpTester,
             WindowCommand::NewHttpTest},
            {QT_TRANSLATE_NOOP("MainWindowMenus", "Nova cone&xão BD"),
             "database--plus.png",
             "newSqlWorkspace",
             QT_TRANSLATE_NOOP("MainWindowMenus",
                               "Conexão de banco de dados salva como arquivo do espaço (.zuc)"),
             Feature::Databases,
             WindowCommand::NewSqlWorkspace},
            {QT_TRANSLATE_NOOP("MainWindowMenus", "Nova conexão SS&H"),
             "terminal-network.png",
             "newSshConnection",
             QT_TRANSLATE_NOOP("MainWindowMenus",
                               "Terminal SSH em servidor remoto salvo como arquivo do espaço "
                               "(.zus)"),
             Feature::Ssh,
             WindowCommand::NewSshConnection},
        };
        for (const Bundle &bundle : bundles) {
            const QIcon icon
                = bundle.icon ? named(bundle.icon) : icons::forFile(QStringLiteral("x.canvas"));
            QAction *action = entry(tr(bundle.text), icon, tr(bundle.tip), bundle.command);
            action->setObjectName(QLatin1String(bundle.name));
            feature(action, bundle.command, bundle.group);
        }
    }

    entry(tr("Arquivo Markdown &Seguro"),
          named("lock.png"),
          tr("Nota Markdown cifrada com a Dezav-Aruved (.zue)"),
          WindowCommand::NewSecureMarkdown);
    entry(tr("Nova &imagem em branco"),
          icons::forFile(QStringLiteral("x.png")),
          tr("Folha em branco (.png) para desenhar um esquema à mão, com caneta, setas, texto e "
             "formas"),
          WindowCommand::NewImage);
    if (opts.withScratchpad) {
        entry(tr("Novo &rascunho"),
              named("document-text.png"),
              tr("Rascunho rápido e efêmero, sem arquivo no disco"),
              WindowCommand::NewScratchpad);
    }
    menu->addSeparator();
    entry(tr("Nova &pasta"),
          named("folder--plus.png"),
          tr("Cria uma pasta vazia aqui"),
          WindowCommand::CreateNewFolder);
    if (opts.withNewWindow) {
        // Emitted directly: no runner, so a caller's preparation never holds it back.
        QAction *action = menu->addAction(named("new-window"), tr("Nova &janela"));
        action->setVisible(commands->hasCommand(WindowCommand::NewWindow));
        connect(action, &QAction::triggered, window, [commands] {
            commands->runCommand(WindowCommand::NewWindow);
        });
    }
}

void MainWindowMenus::fillOpenActions(QMenu *menu,
                                      bool withShortcuts,
                                      const QString &namePrefix,
                                      bool full)
{
    auto key = [withShortcuts](const QKeySequence &sequence) {
        return withShortcuts ? sequence : QKeySequence();
    };
    addCommand(menu,
               tr("&Abrir arquivo..."),
               QStringLiteral("folder-open-document"),
               WindowCommand::OpenFile,
               key(QKeySequence::Open),
               namePrefix + QStringLiteral("OpenFile"));
    if (full) {
        addCommand(menu,
                   tr("Abrir pasta em nova &janela..."),
                   QStringLiteral("folder--plus"),
                   WindowCommand::OpenFolderNewWindow,
                   {},
                   namePrefix + QStringLiteral("OpenFolderNewWindow"));
    }
    addCommand(menu,
               tr("&Trocar o espaço desta janela..."),
               QStringLiteral("folder-open"),
               WindowCommand::OpenFolder,
               key(QKeySequence(QStringLiteral("Ctrl+Shift+O"))),
               namePrefix + QStringLiteral("OpenFolder"));
    menu->addSeparator();
    if (full) {
        addCommand(menu,
                   tr("Abrir arquivo a&vulso..."),
                   QStringLiteral("document-text"),
                   WindowCommand::OpenStandalone,
                   {},
                   namePrefix + QStringLiteral("OpenStandalone"));
    }
    addCommand(menu,
               tr("Abrir no editor &leve..."),
               QStringLiteral("open-light-editor"),
               WindowCommand::OpenLargeFile,
               {},
               namePrefix + QStringLiteral("OpenLight"));
    addCommand(menu,
               tr("Abrir &imagem da área de transferência"),
               QStringLiteral("open-clipboard-image"),
               WindowCommand::PasteImageFromClipboard,
               key(QKeySequence(QStringLiteral("Ctrl+Shift+V"))),
               namePrefix + QStringLiteral("OpenClipboardImage"));
    menu->addSeparator();

    // One pair of recent menus per window, shared by every Open menu.
    IWindowCommands *commands = m_commands;
    const bool recent = commands->hasCommand(WindowCommand::RecentMenus);
    if (!menus.recentFoldersMenu) {
        menus.recentFoldersMenu = new QMenu(tr("Pastas &recentes"), m_window);
        menus.recentFoldersMenu->setIcon(icons::icon(QStringLiteral("recent-folders")));
        QMenu *folders = menus.recentFoldersMenu;
        if (recent)
            commands->fillRecentFoldersMenu(folders);
    }
    if (!menus.recentFilesMenu) {
        menus.recentFilesMenu = new QMenu(tr("Arquivos rece&ntes"), m_window);
        menus.recentFilesMenu->setIcon(icons::icon(QStringLiteral("clock-history")));
        menus.recentFilesMenu->setToolTipsVisible(true);
        if (recent)
            commands->fillRecentFilesMenu(menus.recentFilesMenu);
    }
    menu->addMenu(menus.recentFoldersMenu);
    menu->addMenu(menus.recentFilesMenu);
    menus.recentFoldersMenu->menuAction()->setVisible(recent);
    menus.recentFilesMenu->menuAction()->setVisible(recent);
    if (full) {
        menu->addSeparator();
        addCommand(menu,
                   tr("Abrir la&uncher..."),
                   QStringLiteral("home"),
                   WindowCommand::OpenLauncher,
                   {},
                   namePrefix + QStringLiteral("OpenLauncher"));
    }
}

QAction *MainWindowMenus::addSectionHeader(QMenu *menu, const QString &objectName)
{
    QAction *header = menu->addAction(QString());
    header->setObjectName(objectName);
    header->setEnabled(false);
    QFont font = header->font();
    font.setBold(true);
    header->setFont(font);
    return header;
}

void MainWindowMenus::fillGearMenu(QMenu *menu)
{
    m_gearMenu = menu;
    addSectionHeader(menu, QStringLiteral("gearGeneralHeader"))
        ->setText(tr("Geral · todas as janelas"));
    addCommand(menu,
               tr("Configurações gerais..."),
               QStringLiteral("gear.png"),
               WindowCommand::ShowSettingsDialog,
               {},
               QStringLiteral("gearGeneralSettings"));
    menu->addSeparator();
    m_gearHeader = addSectionHeader(menu, QStringLiteral("gearWorkspaceHeader"));
    m_gearWorkspaceSettings = addCommand(menu,
                                         tr("Configurações desta pasta..."),
                                         QStringLiteral("folder-open-document.png"),
                                         WindowCommand::ShowWorkspaceSettings,
                                         {},
                                         QStringLiteral("gearWorkspaceSettings"));
    for (QAction *action :
         {actions.restoreSnapshotAction, actions.exportCopyAction, actions.moveFolderAction}) {
        if (action)
            menu->addAction(action);
    }
    connect(menu, &QMenu::aboutToShow, this, &MainWindowMenus::refreshWorkspaceHeader);
    refreshWorkspaceHeader();
}

void MainWindowMenus::refreshWorkspaceHeader()
{
    if (!m_gearHeader || !m_gearMenu)
        return;
    const QString root = m_commands->workspaceConfigRoot();
    if (root.isEmpty()) {
        m_gearHeader->setText(tr("Espaço · nenhuma pasta aberta"));
        m_gearHeader->setIcon(QIcon());
    } else {
        QString name = QFileInfo(QDir::cleanPath(root)).fileName();
        if (name.isEmpty())
            name = QDir::toNativeSeparators(root);
        QFont bold = m_gearMenu->font();
        bold.setBold(true);
        name = QFontMetrics(bold).elidedText(name, Qt::ElideMiddle, 280);
        m_gearHeader->setText(tr("Espaço · %1").arg(name));
        const QColor colour = m_commands->workspaceColor();
        if (colour.isValid()) {
            QPixmap swatch(14, 14);
            swatch.fill(colour);
            QIcon icon;
            icon.addPixmap(swatch, QIcon::Normal);
            icon.addPixmap(swatch, QIcon::Disabled);
            m_gearHeader->setIcon(icon);
        } else {
            m_gearHeader->setIcon(QIcon());
        }
    }
    updateWorkspaceActions(m_gearWorkspaceSettings);
}

void MainWindowMenus::buildEditMenu()
{
    QMenu *edit = newTopLevelMenu(tr("&Editar"));
    edit->addAction(actions.undoAction);
    edit->addAction(actions.redoAction);
    edit->addSeparator();
    edit->addAction(actions.cutAction);
    edit->addAction(actions.copyAction);
    edit->addAction(actions.pasteAction);
    addCommand(edit,
               tr("Colar do &histórico..."),
               QStringLiteral("clipboard-paste.png"),
               WindowCommand::PasteFromHistory,
               QKeySequence(QStringLiteral("Ctrl+Alt+V")));
    edit->addSeparator();
    edit->addAction(actions.findAction);
    edit->addAction(actions.findNextAction);
    edit->addAction(actions.findPrevAction);
    edit->addAction(actions.replaceAction);
    edit->addAction(actions.findDialogAction);
    edit->addSeparator();
    menus.goToLineAction = addCommand(edit,
                                      tr("&Ir para linha..."),
                                      QStringLiteral("go-to-line"),
                                      WindowCommand::GoToLine,
                                      QKeySequence(QStringLiteral("Ctrl+G")));
    menus.commentLineAction = addCommand(edit,
                                         tr("Comentar / descomentar &linha"),
                                         QStringLiteral("comment-line"),
                                         WindowCommand::ToggleComment,
                                         QKeySequence(QStringLiteral("Ctrl+/")));
    menus.commentBlockAction = addCommand(edit,
                                          tr("Comentar / descomentar &bloco"),
                                          QStringLiteral("comment-block"),
                                          WindowCommand::ToggleBlockComment,
                                          QKeySequence(QStringLiteral("Ctrl+Shift+/")));
    edit->addSeparator();

    menus.bookmarksMenu = edit->addMenu(icons::icon(QStringLiteral("bookmark")), tr("&Marcadores"));
    addCommand(menus.bookmarksMenu,
               tr("&Alternar marcador"),
               QString(),
               WindowCommand::ToggleBookmark,
               QKeySequence(QStringLiteral("Ctrl+F2")));
    addCommand(menus.bookmarksMenu,
               tr("Marcador &seguinte"),
               QString(),
               WindowCommand::NextBookmark,
               QKeySequence(Qt::Key_F2));
    addCommand(menus.bookmarksMenu,
               tr("Marcador &anterior"),
               QString(),
               WindowCommand::PrevBookmark,
               QKeySequence(Qt::SHIFT | Qt::Key_F2));
    menus.bookmarksMenu->addSeparator();
    addCommand(
        menus.bookmarksMenu, tr("&Limpar marcadores"), QString(), WindowCommand::ClearBookmarks);
    hideIfEmpty(menus.bookmarksMenu);
    edit->addSeparator();

    menus.caseMenu = edit->addMenu(icons::icon(QStringLiteral("edit-uppercase")), tr("&Caixa"));
    addCommand(menus.caseMenu, tr("&MAIÚSCULAS"), QString(), WindowCommand::CaseUpper);
    addCommand(menus.caseMenu, tr("&minúsculas"), QString(), WindowCommand::CaseLower);
    addCommand(menus.caseMenu, tr("Primeira Letra Maiúscula"), QString(), WindowCommand::CaseTitle);
    addCommand(menus.caseMenu, tr("&Inverter caixa"), QString(), WindowCommand::CaseInvert);
    menus.caseMenu->addSeparator();
    addCommand(menus.caseMenu, tr("camelCase"), QString(), WindowCommand::CaseCamel);
    addCommand(menus.caseMenu, tr("PascalCase"), QString(), WindowCommand::CasePascal);
    addCommand(menus.caseMenu, tr("snake_case"), QString(), WindowCommand::CaseSnake);
    addCommand(menus.caseMenu, tr("kebab-case"), QString(), WindowCommand::CaseKebab);
    addCommand(menus.caseMenu, tr("CONSTANTE_CASE"), QString(), WindowCommand::CaseConstant);
    hideIfEmpty(menus.caseMenu);

    menus.linesMenu
        = edit->addMenu(icons::icon(QStringLiteral("edit-list-order.png")), tr("&Linhas"));
    QMenu *lines = menus.linesMenu;
    menus.lineActions << addCommand(lines,
                                    tr("Mover linha para &cima"),
                                    QString(),
                                    WindowCommand::LineMoveUp,
                                    QKeySequence(QStringLiteral("Ctrl+Shift+Up")))
                      << addCommand(lines,
                                    tr("Mover linha para &baixo"),
                                    QString(),
                                    WindowCommand::LineMoveDown,
                                    QKeySequence(QStringLiteral("Ctrl+Shift+Down")))
                      << addCommand(lines,
                                    tr("&Duplicar linha"),
                                    QString(),
                                    WindowCommand::LineDuplicate,
                                    QKeySequence(QStringLiteral("Ctrl+Shift+D")))
                      << addCommand(lines,
                                    tr("Dele&tar linha"),
                                    QString(),
                                    WindowCommand::LineDelete,
                                    QKeySequence(QStringLiteral("Ctrl+Shift+L")));
    lines->addSeparator();
    menus.lineActions
        << addCommand(
               lines, tr("Ordenar linhas (A→Z)"), QString(), WindowCommand::LinesSortAscending)
        << addCommand(
               lines, tr("Ordenar linhas (Z→A)"), QString(), WindowCommand::LinesSortDescending)
        << addCommand(lines,
                      tr("&Juntar linhas"),
                      QString(),
                      WindowCommand::LinesJoin,
                      QKeySequence(QStringLiteral("Ctrl+Shift+J")))
        << addCommand(
               lines, tr("Inverter ordem das linhas"), QString(), WindowCommand::LinesReverse)
        << addCommand(lines, tr("Numerar linhas…"), QString(), WindowCommand::LinesNumber);
    hideIfEmpty(lines);

    menus.cleanupMenu = edit->addMenu(icons::icon(QStringLiteral("broom.png")), tr("Lim&peza"));
    QMenu *cleanup = menus.cleanupMenu;
    menus.lineActions << addCommand(
        cleanup, tr("Remover espaços no fim das linhas"), QString(), WindowCommand::TrimTrailing)
                      << addCommand(cleanup,
                                    tr("Remover espaços no início das linhas"),
                                    QString(),
                                    WindowCommand::TrimLeading)
                      << addCommand(cleanup,
                                    tr("Remover espaços (início, fim e duplicados)"),
                                    QString(),
                                    WindowCommand::TrimAndCollapse)
                      << addCommand(cleanup,
                                    tr("Remover linhas vazias"),
                                    QString(),
                                    WindowCommand::RemoveEmptyLines)
                      << addCommand(cleanup,
                                    tr("Remover linhas duplicadas"),
                                    QString(),
                                    WindowCommand::RemoveDuplicateLines)
                      << addCommand(cleanup,
                                    tr("Tabulações → espaços"),
                                    QString(),
                                    WindowCommand::TabsToSpaces)
                      << addCommand(cleanup,
                                    tr("Espaços → tabulações (início)"),
                                    QString(),
                                    WindowCommand::SpacesToTabs);
    hideIfEmpty(cleanup);
    edit->addSeparator();

    menus.formatAction = addCommand(edit,
                                    tr("&Formatar (beautify)"),
                                    QStringLiteral("paint-brush"),
                                    WindowCommand::FormatCurrent,
                                    QKeySequence(QStringLiteral("Shift+Alt+F")));
    QAction *compact = addCommand(edit,
                                  tr("Co&mpactar (minificar)"),
                                  QStringLiteral("code-minify"),
                                  WindowCommand::CompactCurrent);
    compact->setToolTip(tr("JSON ou XML numa linha só, sem espaços"));
    if (m_commands->hasCommand(WindowCommand::ConvertMenu)) {
        if (QMenu *convert = m_commands->convertMenu())
            edit->addMenu(convert);
    }
    menus.snippetAction = addCommand(edit,
                                     tr("Expandir &trecho"),
                                     QStringLiteral("completion-snippet"),
                                     WindowCommand::ExpandSnippet,
                                     QKeySequence(QStringLiteral("Ctrl+J")));
    menus.snippetAction->setToolTip(
        tr("Expandir o trecho cujo gatilho está antes do cursor (Ctrl+J)"));
    actions.codeEditorActions.append(menus.snippetAction);
}

QAction *MainWindowMenus::addSettingToggle(QMenu *menu,
                                           const QString &text,
                                           const QString &icon,
                                           const QString &tip,
                                           std::function<bool()> read,
                                           std::function<void(bool)> write)
{
    QAction *action = makeAction(text, icon);
    action->setCheckable(true);
    action->setToolTip(tip);
    action->setChecked(read());
    connect(action, &QAction::toggled, this, [write](bool on) { write(on); });
    connect(&config(), &AppConfig::changed, action, [action, read] {
        const QSignalBlocker block(action);
        action->setChecked(read());
    });
    menu->addAction(action);
    return action;
}

void MainWindowMenus::addSideChoiceMenu(QMenu *parent,
                                        const QString &title,
                                        QAction **leftOut,
                                        QAction **rightOut,
                                        std::function<void(int)> setter)
{
    QMenu *menu = parent->addMenu(title);
    auto *group = new QActionGroup(m_window);
    group->setExclusive(true);
    QAction *left = menu->addAction(tr("À &esquerda"));
    QAction *right = menu->addAction(tr("À &direita"));
    for (QAction *action : {left, right}) {
        action->setCheckable(true);
        group->addAction(action);
    }
    connect(left, &QAction::triggered, this, [setter] { setter(0); });
    connect(right, &QAction::triggered, this, [setter] { setter(1); });
    *leftOut = left;
    *rightOut = right;
}

void MainWindowMenus::syncChromeChoices(const ChromeChoices &choices)
{
    const AppConfig &c = config();
    const int preset = c.chromePreset();
    for (const auto &[action, number] : choices.presets)
        action->setChecked(number == preset);
    {
        const QSignalBlocker block(choices.menuBar);
        choices.menuBar->setChecked(c.chromeMenuBar);
    }
    {
        const QSignalBlocker block(choices.labels);
        choices.labels->setChecked(c.chromeToolbarLabels);
    }
    choices.toolbarRight->setChecked(c.chromeToolbarSide == 1);
    choices.toolbarLeft->setChecked(c.chromeToolbarSide != 1);
    choices.sidebarRight->setChecked(c.chromeSidebarSide == 1);
    choices.sidebarLeft->setChecked(c.chromeSidebarSide != 1);
    for (const auto &[action, size] : choices.iconSizes)
        action->setChecked(size == c.chromeIconSize);
}

void MainWindowMenus::buildViewMenu()
{
    QMenu *view = newTopLevelMenu(tr("E&xibir"));
    menus.commandPaletteAction = addCommand(view,
                                            tr("Paleta de comandos..."),
                                            QStringLiteral("application-search-result.png"),
                                            WindowCommand::ShowCommandPalette,
                                            QKeySequence(QStringLiteral("Ctrl+Shift+P")),
                                            QStringLiteral("showCommandPalette"));
    m_window->addAction(menus.commandPaletteAction);
    view->addSeparator();
    menus.quickOpenAction = addCommand(view,
                                       tr("Ir para &arquivo..."),
                                       QStringLiteral("folder-open-document.png"),
                                       WindowCommand::ShowQuickOpen,
                                       QKeySequence(QStringLiteral("Ctrl+R")),
                                       QStringLiteral("viewQuickOpen"));
    menus.taskPaletteAction = addCommand(view,
                                         tr("Ir para &tarefa..."),
                                         QStringLiteral("clipboard-task.png"),
                                         WindowCommand::ShowTaskPalette,
                                         QKeySequence(QStringLiteral("Ctrl+Shift+K")),
                                         QStringLiteral("viewTaskPalette"));
    bindFeature(menus.taskPaletteAction, WindowCommand::ShowTaskPalette, Feature::Tasks);
    menus.projectSymbolsAction = addCommand(view,
                                            tr("Ir para &símbolo no espaço..."),
                                            QString(),
                                            WindowCommand::ShowProjectSymbols,
                                            QKeySequence(QStringLiteral("Ctrl+T")));
    // Alt+Left and Alt+Right stay free for the explorer window's own navigation.
    const bool explorer = m_commands->isExplorerWindow();
    menus.navBackAction
        = addCommand(view,
                     tr("Voltar (navegação)"),
                     QStringLiteral("arrow-180.png"),
                     WindowCommand::NavigateBack,
                     explorer ? QKeySequence() : QKeySequence(QStringLiteral("Alt+Left")));
    menus.navBackAction->setEnabled(false);
    menus.navForwardAction
        = addCommand(view,
                     tr("Avançar (navegação)"),
                     QStringLiteral("arrow.png"),
                     WindowCommand::NavigateForward,
                     explorer ? QKeySequence() : QKeySequence(QStringLiteral("Alt+Right")));
    menus.navForwardAction->setEnabled(false);
    view->addSeparator();
    view->addAction(actions.wrapAction);
    view->addAction(actions.whitespaceAction);
    view->addAction(actions.indentGuidesAction);
    AppConfig *c = &config();
    addSettingToggle(
        view,
        tr("&Números de linha"),
        QStringLiteral("line-numbers"),
        tr("Mostrar os números de linha no editor de código"),
        [c] { return c->lineNumbers; },
        [c](bool on) { c->setLineNumbers(on); })
        ->setObjectName(QStringLiteral("actLineNumbers"));
    view->addAction(actions.foldAllAction);
    view->addAction(actions.unfoldAllAction);
    addSettingToggle(
        view,
        tr("Rolagem &máquina de escrever"),
        QStringLiteral("view-typewriter"),
        tr("Mantém a linha do cursor centrada (modo foco)"),
        [c] { return c->typewriterScroll; },
        [c](bool on) { c->setTypewriterScroll(on); });
    addSettingToggle(
        view,
        tr("Escopos &fixos ao rolar"),
        QStringLiteral("view-sticky-scroll"),
        tr("Fixa no topo os cabeçalhos de função/classe/bloco ao rolar"),
        [c] { return c->stickyScroll; },
        [c](bool on) { c->setStickyScroll(on); });
    addSettingToggle(
        view,
        tr("&Minimapa"),
        QStringLiteral("map.png"),
        tr("Miniatura do documento na borda direita (clique para navegar)"),
        [c] { return c->minimap; },
        [c](bool on) { c->setMinimap(on); });
    addSettingToggle(
        view,
        tr("Faixa de &alterações"),
        QStringLiteral("arrow-split"),
        tr("Marcar na margem as linhas alteradas desde o último commit"),
        [c] { return c->changeGutter; },
        [c](bool on) { c->setChangeGutter(on); });
    if (QAction *blame = m_commands->blameAction())
        view->addAction(blame);
    QAction *foldHeadings = addCommand(view,
                                       tr("Recolher todos os cabeçal&hos"),
                                       QStringLiteral("arrow-transition"),
                                       WindowCommand::FoldAllHeadings,
                                       {},
                                       QStringLiteral("mdFoldAllAct"));
    foldHeadings->setToolTip(tr("Recolhe todas as seções da nota (Markdown)"));
    QAction *unfoldHeadings = addCommand(view,
                                         tr("&Expandir todos os cabeçalhos"),
                                         QStringLiteral("arrow-transition-090"),
                                         WindowCommand::UnfoldAllHeadings,
                                         {},
                                         QStringLiteral("mdUnfoldAllAct"));
    IWindowCommands *commands = m_commands;
    connect(view, &QMenu::aboutToShow, this, [commands, foldHeadings, unfoldHeadings] {
        const bool can = commands->canFoldHeadings();
        foldHeadings->setEnabled(can);
        unfoldHeadings->setEnabled(can);
    });
    view->addSeparator();
    view->addAction(actions.zoomInAction);
    view->addAction(actions.zoomOutAction);
    view->addAction(actions.zoomResetAction);
    view->addSeparator();
    menus.csvAsTableAction = addCommand(view,
                                        tr("Visualizar como arquivo &delimitado..."),
                                        QStringLiteral("table.png"),
                                        WindowCommand::OpenCsvAsTable);
    view->addSeparator();

    QMenu *chrome
        = view->addMenu(icons::icon(QStringLiteral("ui-split-panel.png")), tr("&Layout da janela"));
    ChromeChoices choices;
    auto *presetGroup = new QActionGroup(m_window);
    presetGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const std::pair<QString, int> presets[]
        = {{tr("&Moderno"), 1}, {tr("&Clássico"), 2}, {tr("Confortá&vel"), 3}};
    for (const auto &[title, number] : presets) {
        QAction *action = chrome->addAction(title);
        action->setCheckable(true);
        presetGroup->addAction(action);
        const int preset = number;
        connect(action, &QAction::triggered, this, [c, preset] { c->applyChromePreset(preset); });
        choices.presets.append({action, number});
    }
    chrome->addSeparator();
    choices.menuBar = chrome->addAction(tr("Barra de &menus"));
    choices.menuBar->setCheckable(true);
    choices.menuBar->setToolTip(tr("Exibe os menus no topo da janela em vez do botão ☰"));
    connect(choices.menuBar, &QAction::toggled, this, [c](bool on) { c->setChromeMenuBar(on); });
    choices.labels = chrome->addAction(tr("&Rótulos nos botões"));
    choices.labels->setCheckable(true);
    choices.labels->setToolTip(tr("Mostra o nome ao lado do ícone na barra de ferramentas"));
    connect(
        choices.labels, &QAction::toggled, this, [c](bool on) { c->setChromeToolbarLabels(on); });
    addSideChoiceMenu(chrome,
                      tr("Barra de &ferramentas"),
                      &choices.toolbarLeft,
                      &choices.toolbarRight,
                      [c](int side) { c->setChromeToolbarSide(side); });
    addSideChoiceMenu(
        chrome, tr("Barra la&teral"), &choices.sidebarLeft, &choices.sidebarRight, [c](int side) {
            c->setChromeSidebarSide(side);
        });
    QMenu *sizes = chrome->addMenu(tr("Tamanho dos íco&nes"));
    auto *sizeGroup = new QActionGroup(m_window);
    sizeGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    const std::pair<QString, int> sizeRows[]
        = {{tr("&Pequeno"), 16}, {tr("&Médio"), 20}, {tr("&Grande"), 24}};
    for (const auto &[title, size] : sizeRows) {
        QAction *action = sizes->addAction(title);
        action->setCheckable(true);
        sizeGroup->addAction(action);
        const int pixels = size;
        connect(action, &QAction::triggered, this, [c, pixels] { c->setChromeIconSize(pixels); });
        choices.iconSizes.append({action, size});
    }
    // After each preset or size entry's own handler, so the refresh sees the written setting.
    for (const auto &[action, number] : choices.presets)
        connect(action, &QAction::triggered, this, [choices] { syncChromeChoices(choices); });
    for (const auto &[action, size] : choices.iconSizes)
        connect(action, &QAction::triggered, this, [choices] { syncChromeChoices(choices); });
    connect(c, &AppConfig::changed, chrome, [choices] { syncChromeChoices(choices); });
    syncChromeChoices(choices);
}

QMenu *MainWindowMenus::buildLayoutMenu()
{
    auto *menu = new QMenu(tr("&Layout"), m_window);
    menu->setIcon(icons::icon(QStringLiteral("ui-split-panel")));
    menu->setObjectName(QStringLiteral("layoutMenu"));
    menu->menuAction()->setObjectName(QStringLiteral("layoutMenu"));
    menu->setToolTipsVisible(true);
    menus.layoutMenu = menu;
    connect(menu, &QMenu::aboutToShow, this, &MainWindowMenus::refreshLayoutMenu);

    IWindowCommands *commands = m_commands;
    PaneManager *panes = commands->layoutPanes();
    auto paneAction = [&](const QString &text, const QString &name) {
        QAction *action = menu->addAction(text);
        action->setObjectName(name);
        action->setVisible(panes != nullptr);
        return action;
    };
    connect(paneAction(tr("Dividir abaixo"), QStringLiteral("layoutSplitDown")),
            &QAction::triggered,
            m_window,
            [commands] {
                if (PaneManager *p = commands->layoutPanes())
                    p->splitDown();
            });
    menu->addSeparator();
    auto grid = [&](const QString &text, const QString &name, int rows, int cols) {
        QAction *action = paneAction(text, name);
        action->setProperty(kLayoutRows, rows);
        action->setProperty(kLayoutCols, cols);
        connect(action, &QAction::triggered, m_window, [commands, rows, cols] {
            if (PaneManager *p = commands->layoutPanes())
                p->setGrid(rows, cols);
        });
    };
    grid(tr("1 painel"), QStringLiteral("layoutOne"), 1, 1);
    grid(tr("2 colunas"), QStringLiteral("layoutTwoColumns"), 1, 2);
    grid(tr("3 colunas"), QStringLiteral("layoutThreeColumns"), 1, 3);
    grid(tr("Grade 2×2"), QStringLiteral("layoutGrid2x2"), 2, 2);
    menu->addSeparator();
    connect(paneAction(tr("Igualar tamanhos"), QStringLiteral("layoutEqualize")),
            &QAction::triggered,
            m_window,
            [commands] {
                if (PaneManager *p = commands->layoutPanes())
                    p->equalize();
            });
    menu->addSeparator();
    QAction *next = paneAction(tr("Focar o próximo painel"), QStringLiteral("focusNextPane"));
    next->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+PgDown")));
    connect(next, &QAction::triggered, m_window, [commands] {
        if (PaneManager *p = commands->layoutPanes())
            p->focusPaneRelative(1);
    });
    QAction *prev = paneAction(tr("Focar o painel anterior"), QStringLiteral("focusPrevPane"));
    prev->setShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+PgUp")));
    connect(prev, &QAction::triggered, m_window, [commands] {
        if (PaneManager *p = commands->layoutPanes())
            p->focusPaneRelative(-1);
    });
    m_window->addAction(next);
    m_window->addAction(prev);
    auto move = [commands](int step) {
        PaneManager *p = commands->layoutPanes();
        auto *pane = qobject_cast<TesselTabWidget *>(commands->activeTabWidget());
        if (!p || !pane || pane->currentIndex() < 0)
            return;
        p->moveTabToOtherPane(pane, pane->currentIndex(), step);
    };
    connect(paneAction(tr("Mover aba para o próximo painel"), QStringLiteral("moveTabNextPane")),
            &QAction::triggered,
            m_window,
            [move] { move(1); });
    connect(paneAction(tr("Mover aba para o painel anterior"), QStringLiteral("moveTabPrevPane")),
            &QAction::triggered,
            m_window,
            [move] { move(-1); });
    menu->menuAction()->setVisible(panes != nullptr);
    refreshLayoutMenu();
    return menu;
}

void MainWindowMenus::refreshLayoutMenu()
{
    PaneManager *panes = m_commands->layoutPanes();
    if (!menus.layoutMenu || !panes)
        return;
    for (QAction *action : menus.layoutMenu->actions()) {
        const QVariant rows = action->property(kLayoutRows);
        if (!rows.isValid())
            continue;
        QString why;
        const bool fits
            = panes->canApplyGrid(rows.toInt(), action->property(kLayoutCols).toInt(), &why);
        action->setEnabled(fits);
        action->setToolTip(fits ? QString() : why);
    }
}

void MainWindowMenus::buildWindowMenu()
{
    QMenu *window = newTopLevelMenu(tr("&Janela"));
    menus.splitRightAction = addCommand(window,
                                        tr("&Dividir à direita"),
                                        QStringLiteral("ui-split-panel.png"),
                                        WindowCommand::SplitRight,
                                        {},
                                        QStringLiteral("windowSplitRight"));
    menus.unsplitAction = addCommand(
        window, tr("&Remover divisão"), QStringLiteral("pane-unsplit"), WindowCommand::Unsplit);
    window->addMenu(buildLayoutMenu());
    window->addSeparator();
    window->addAction(actions.scrollSyncAction);
    window->addAction(actions.hScrollSyncAction);
    window->addSeparator();
    QAction *terminal = addCommand(window,
                                   tr("&Terminal"),
                                   QStringLiteral("application-terminal.png"),
                                   WindowCommand::ToggleTerminal,
                                   {},
                                   QStringLiteral("windowTerminal"));
    terminal->setShortcuts(
        {QKeySequence(QStringLiteral("Ctrl+'")), QKeySequence(Qt::CTRL | Qt::Key_QuoteLeft)});
    bindFeature(terminal, WindowCommand::ToggleTerminal, Feature::Terminal);
    addCommand(window,
               tr("Painel &Explorador"),
               QStringLiteral("folder-open.png"),
               WindowCommand::ShowExplorerPanel,
               QKeySequence(QStringLiteral("Ctrl+Shift+E")),
               QStringLiteral("windowExplorer"));
    addCommand(window,
               tr("&Buscar em arquivos"),
               QStringLiteral("magnifier.png"),
               WindowCommand::ToggleSearchPanel,
               QKeySequence(QStringLiteral("Ctrl+Shift+F")),
               QStringLiteral("windowSearch"));
    addCommand(window,
               tr("&Versionamento (Git)"),
               QStringLiteral("chain.png"),
               WindowCommand::ShowGitPanel,
               QKeySequence(QStringLiteral("Ctrl+Shift+G")),
               QStringLiteral("windowGitPanel"));
    addCommand(window,
               tr("Painel de Pen&dências"),
               QStringLiteral("clipboard-task.png"),
               WindowCommand::ShowPendingPanel,
               QKeySequence(QStringLiteral("Ctrl+Shift+M")));
    // The activity panel belongs to the status bar's bell; the status bar controller
    // connects this entry when it builds the bell.
    QAction *activity = makeAction(tr("Painel de &Atividades"), QStringLiteral("activity-bell"));
    activity->setObjectName(QStringLiteral("windowActivityPanel"));
    activity->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+A")));
    activity->setVisible(false);
    window->addAction(activity);
    window->addSeparator();
    window->addAction(actions.zenModeAction);
}

void MainWindowMenus::buildToolsMenu()
{
    QMenu *tools = newTopLevelMenu(tr("&Ferramentas"));
    tools->setToolTipsVisible(true);
    AppConfig *c = &config();
    menus.compareFilesAction = addCommand(tools,
                                          tr("&Comparar texto de dois arquivos..."),
                                          QStringLiteral("documents.png"),
                                          WindowCommand::CompareFiles,
                                          {},
                                          QStringLiteral("toolsCompareFiles"));
    menus.compareFilesAction->setToolTip(
        tr("Lado a lado, linha por linha: código, notas ou qualquer arquivo de texto"));
    addCommand(tools,
               tr("Comparar &duas tabelas..."),
               QStringLiteral("table.png"),
               WindowCommand::CompareDataFiles)
        ->setToolTip(tr("Compara os registros: os que só existem num lado, os que mudaram (por "
                        "uma coluna-chave) e as colunas diferentes"));
    menus.reviewChangesAction = addCommand(tools,
                                           tr("&Revisar mudanças..."),
                                           QStringLiteral("changes-review"),
                                           WindowCommand::OpenChangesReview);
    menus.graphAction = addCommand(tools,
                                   tr("Gra&fo de conexões"),
                                   QString(),
                                   WindowCommand::OpenNoteGraph,
                                   QKeySequence(QStringLiteral("Ctrl+Alt+G")),
                                   QStringLiteral("openGraph"));
    // Read once: a window built with the graph off never shows it.
    menus.graphAction->setVisible(m_commands->hasCommand(WindowCommand::OpenNoteGraph)
                                  && c->featureGraph);
    menus.noteQueryAction = addCommand(tools,
                                       tr("Consultar &notas (SQL)"),
                                       QStringLiteral("table.png"),
                                       WindowCommand::OpenNoteQuery);
    addCommand(tools,
               tr("Verificar &compatibilidade da pasta..."),
               QStringLiteral("check-compat"),
               WindowCommand::CheckFolderCompatibility);
    addCommand(tools,
               tr("&Tipos de nota..."),
               QStringLiteral("property.png"),
               WindowCommand::ManageNoteTypes);
    addCommand(tools,
               tr("Biblioteca de &modelos..."),
               QStringLiteral("template"),
               WindowCommand::OpenTemplateGallery);

    QMenu *bib = tools->addMenu(icons::icon(QStringLiteral("page-layout")), tr("&Bibliografia"));
    bib->menuAction()->setObjectName(QStringLiteral("toolsBibliografia"));
    addCommand(bib,
               tr("&Adicionar obra por DOI..."),
               QString(),
               WindowCommand::AddWorkByDoi,
               {},
               QStringLiteral("toolsAddByDoi"));
    addCommand(bib, tr("&Importar do Zotero"), QString(), WindowCommand::ImportFromZotero);
    followSetting(
        bib->menuAction(), WindowCommand::AddWorkByDoi, [c] { return c->featureCitations; });
    QAction *norm = addCommand(tools,
                               tr("&Norma do trabalho acadêmico..."),
                               QStringLiteral("academic-norm"),
                               WindowCommand::ChooseLayoutNorm,
                               {},
                               QStringLiteral("toolsNormaAcademica"));
    followSetting(norm, WindowCommand::ChooseLayoutNorm, [c] { return c->featureAcademicLayout; });
    QAction *checkNorm = addCommand(tools,
                                    tr("C&onferir a norma..."),
                                    QString(),
                                    WindowCommand::CheckLayoutNorm,
                                    {},
                                    QStringLiteral("toolsConferirNorma"));
    followSetting(
        checkNorm, WindowCommand::CheckLayoutNorm, [c] { return c->featureAcademicLayout; });
    QMenu *cards = tools->addMenu(icons::icon(QStringLiteral("flashcards")), tr("&Cartões"));
    cards->menuAction()->setObjectName(QStringLiteral("toolsCartoes"));
    addCommand(cards,
               tr("&Revisar cartões..."),
               QString(),
               WindowCommand::ReviewFlashcards,
               {},
               QStringLiteral("toolsReviewFlashcards"));
    addCommand(
        cards, tr("&Exportar para o Anki..."), QString(), WindowCommand::ExportFlashcardsToAnki);
    followSetting(
        cards->menuAction(), WindowCommand::ReviewFlashcards, [c] { return c->featureFlashcards; });
    tools->addSeparator();

    menus.runMenu = tools->addMenu(icons::icon(QStringLiteral("control.png")), tr("E&xecutar"));
    QMenu *run = menus.runMenu;
    menus.runFileAction = addCommand(run,
                                     tr("&Executar arquivo"),
                                     QStringLiteral("control.png"),
                                     WindowCommand::RunCurrentFile,
                                     QKeySequence(Qt::Key_F5),
                                     QStringLiteral("runFile"));
    addCommand(run,
               tr("Executar no &painel de saída"),
               QStringLiteral("application-terminal.png"),
               WindowCommand::RunCurrentFileInPanel,
               QKeySequence(Qt::Key_F6),
               QStringLiteral("runFileInPanel"));
    addCommand(run,
               tr("Executar &trecho no painel"),
               QStringLiteral("document-code.png"),
               WindowCommand::RunSelectionInPanel,
               QKeySequence(Qt::Key_F8));
    addCommand(run,
               tr("&Verificar (lint)"),
               QStringLiteral("bug.png"),
               WindowCommand::LintCurrent,
               QKeySequence(Qt::Key_F7));
    run->addSeparator();
    menus.sendToTerminalMenu = run->addMenu(icons::icon(QStringLiteral("application-terminal.png")),
                                            tr("Enviar ao &terminal"));
    menus.sendToTerminalMenu->menuAction()->setObjectName(QStringLiteral("runSendToTerminal"));
    addCommand(menus.sendToTerminalMenu,
               tr("&Seleção / linha atual"),
               QString(),
               WindowCommand::SendSelectionToTerminal,
               QKeySequence(QStringLiteral("Ctrl+Shift+Return")));
    addCommand(menus.sendToTerminalMenu,
               tr("Arquivo &inteiro"),
               QString(),
               WindowCommand::SendFileToTerminal);
    bindFeature(menus.sendToTerminalMenu->menuAction(),
                WindowCommand::SendSelectionToTerminal,
                Feature::Terminal);

    menus.macrosMenu
        = run->addMenu(icons::icon(QStringLiteral("control-record.png")), tr("&Macros"));
    QMenu *macros = menus.macrosMenu;
    addCommand(macros,
               tr("&Iniciar gravação (Ctrl+Shift+R)"),
               QString(),
               WindowCommand::MacroStartRecording);
    addCommand(
        macros, tr("&Parar gravação (Ctrl+Shift+R)"), QString(), WindowCommand::MacroStopRecording);
    macros->addSeparator();
    addCommand(
        macros, tr("&Reproduzir"), QString(), WindowCommand::MacroPlay, QKeySequence(Qt::Key_F4));
    addCommand(macros, tr("Reproduzir &varias vezes..."), QString(), WindowCommand::MacroPlayMany);
    hideIfEmpty(macros);
    if (m_commands->hasCommand(WindowCommand::MacroStartRecording)) {
        auto *toggle = new QAction(tr("Iniciar/Parar gravação"), m_window);
        toggle->setShortcut(QKeySequence(QStringLiteral("Ctrl+Shift+R")));
        IWindowCommands *commands = m_commands;
        connect(toggle, &QAction::triggered, m_window, [commands] {
            commands->runCommand(commands->macroRecording() ? WindowCommand::MacroStopRecording
                                                            : WindowCommand::MacroStartRecording);
        });
        m_window->addAction(toggle);
    }
    hideIfEmpty(run);

    if (m_commands->hasCommand(WindowCommand::ProjectTasks)) {
        if (QMenu *tasks = m_commands->projectTasksMenu()) {
            tools->addMenu(tasks);
            IWindowCommands *commands = m_commands;
            connect(tools, &QMenu::aboutToShow, this, [commands] {
                commands->runCommand(WindowCommand::ProjectTasks);
            });
        }
    }
    QMenu *lsp = tools->addMenu(icons::icon(QStringLiteral("language-server")),
                                tr("Servidor de &linguagem"));
    lsp->menuAction()->setObjectName(QStringLiteral("lspMenu"));
    lsp->setToolTipsVisible(true);
    if (m_commands->hasCommand(WindowCommand::LanguageServers)) {
        IWindowCommands *commands = m_commands;
        commands->fillLanguageServerMenu(lsp);
        connect(lsp, &QMenu::aboutToShow, this, [commands, lsp] {
            commands->fillLanguageServerMenu(lsp);
        });
    } else {
        lsp->menuAction()->setVisible(false);
    }
    tools->addSeparator();

    menus.workspaceMenu
        = tools->addMenu(icons::icon(QStringLiteral("folder-open-document.png")), tr("&Espaço"));
    QMenu *space = menus.workspaceMenu;
    menus.workspaceSettingsAction = addCommand(space,
                                               tr("&Configuração do Espaço..."),
                                               QStringLiteral("folder-open-document.png"),
                                               WindowCommand::ShowWorkspaceSettings);
    space->addSeparator();
    actions.restoreSnapshotAction = addCommand(space,
                                               tr("&Restaurar snapshot..."),
                                               QStringLiteral("arrow-curve-180.png"),
                                               WindowCommand::RestoreSnapshot);
    actions.exportCopyAction = addCommand(space,
                                          tr("Exportar &cópia (.zip)..."),
                                          QStringLiteral("disks.png"),
                                          WindowCommand::ExportWorkspaceZip);
    actions.moveFolderAction = addCommand(space,
                                          tr("&Mover pasta do Espaço..."),
                                          QStringLiteral("folder-open.png"),
                                          WindowCommand::MoveWorkspaceFolder);
    QAction *settings = menus.workspaceSettingsAction;
    connect(
        space, &QMenu::aboutToShow, this, [this, settings] { updateWorkspaceActions(settings); });
    updateWorkspaceActions(settings);
    hideIfEmpty(space);
}

void MainWindowMenus::setHotkeyLabel(QAction *action, const QString &baseText, QChar letter)
{
    action->setProperty(kHotkeyBase, baseText);
    action->setProperty(kHotkeyKey, letter);
}

void MainWindowMenus::refreshHotkeyLabels(QMenu *menu)
{
    for (QAction *action : menu->actions()) {
        const QVariant base = action->property(kHotkeyBase);
        if (!base.isValid())
            continue;
        const QChar letter = action->property(kHotkeyKey).toChar();
        if (m_commands->hotkeyRegistered(letter))
            action->setText(base.toString() + QStringLiteral("\tCtrl+Alt+") + letter);
        else
            action->setText(base.toString());
    }
}

void MainWindowMenus::markGeneralEntries(QMenu *menu)
{
    const QString tip
        = QCoreApplication::translate("MainWindowMenus",
                                      "Recurso geral: vale para todo o %1, em qualquer janela.")
              .arg(QStringLiteral("Orvelle"));
    for (QAction *action : menu->actions()) {
        if (action->isSeparator() || !action->isEnabled())
            continue;
        action->setStatusTip(tip);
        if (action->toolTip().isEmpty() || action->toolTip() == action->text())
            action->setToolTip(tip);
        if (QMenu *sub = action->menu())
            markGeneralEntries(sub);
    }
}

void MainWindowMenus::buildGeneralMenu()
{
    QMenu *general = newTopLevelMenu(tr("&Geral"));
    menus.generalMenu = general;
    general->setToolTipsVisible(true);
    const AppConfig &c = config();
    auto hotkey = [](QAction *action, QChar letter) {
        setHotkeyLabel(action, action->text(), letter);
    };
    addCommand(general,
               tr("Nota de &hoje"),
               QStringLiteral("calendar--pencil.png"),
               WindowCommand::DailyNote,
               QKeySequence(QStringLiteral("Ctrl+Alt+D")),
               QStringLiteral("dailyNote"));
    hotkey(addCommand(general,
                      tr("Captura rápi&da..."),
                      QStringLiteral("pencil.png"),
                      WindowCommand::QuickCapture,
                      {},
                      QStringLiteral("quickCapture")),
           QLatin1Char('N'));
    addCommand(general,
               tr("&Calendário..."),
               QStringLiteral("calendar-month.png"),
               WindowCommand::Calendar);
    general->addSeparator();

    menus.captureMenu
        = general->addMenu(icons::icon(QStringLiteral("pencil.png")), tr("Ca&pturar"));
    QMenu *capture = menus.captureMenu;
    QAction *quickTask = addCommand(capture,
                                    tr("Tare&fa rápida..."),
                                    QStringLiteral("task--plus.png"),
                                    WindowCommand::QuickTask,
                                    QKeySequence(QStringLiteral("Ctrl+Alt+T")),
                                    QStringLiteral("captureQuickTask"));
    bindFeature(quickTask, WindowCommand::QuickTask, Feature::Tasks);
    hotkey(addCommand(capture,
                      tr("Ca&pturar tela..."),
                      QStringLiteral("image.png"),
                      WindowCommand::ScreenCapture,
                      {},
                      QStringLiteral("captureScreen")),
           QLatin1Char('P'));
    if (c.featureAudioNotes) {
        hotkey(addCommand(capture,
                          tr("&Gravar áudio..."),
                          QStringLiteral("microphone.png"),
                          WindowCommand::AudioRecorder),
               QLatin1Char('R'));
    }
    if (c.featureNoteResurface) {
        capture->addSeparator();
        addCommand(capture,
                   tr("Nota &aleatória"),
                   QStringLiteral("arrow-circle-double.png"),
                   WindowCommand::ResurfaceNote);
        QMenu *onThisDay
            = capture->addMenu(icons::icon(QStringLiteral("calendar-month.png")), tr("Neste &dia"));
        IWindowCommands *commands = m_commands;
        connect(onThisDay, &QMenu::aboutToShow, this, [commands, onThisDay] {
            commands->populateOnThisDay(onThisDay);
        });
        onThisDay->menuAction()->setVisible(
            m_commands->hasCommand(WindowCommand::PopulateOnThisDay));
    }
    if (c.featureStickyNotes) {
        capture->addSeparator();
        hotkey(addCommand(capture,
                          tr("&Nova nota adesiva"),
                          QStringLiteral("sticky-note--plus.png"),
                          WindowCommand::NewStickyNote,
                          {},
                          QStringLiteral("stickyNoteNew")),
               QLatin1Char('S'));
        hotkey(addCommand(capture,
                          tr("&Mostrar/ocultar notas adesivas"),
                          QStringLiteral("sticky-toggle"),
                          WindowCommand::ToggleStickyNotes,
                          {},
                          QStringLiteral("stickyNotesToggle")),
               QLatin1Char('H'));
    }
    hideIfEmpty(capture);

    QMenu *open = general->addMenu(icons::icon(QStringLiteral("folder-open.png")), tr("&Abrir"));
    addCommand(
        open, tr("Abrir la&uncher..."), QStringLiteral("home.png"), WindowCommand::OpenLauncher);
    addCommand(open,
               tr("Abrir pasta em nova &janela..."),
               QStringLiteral("folder--plus.png"),
               WindowCommand::OpenFolderNewWindow,
               {},
               QStringLiteral("generalOpenFolderNewWindow"));
    addCommand(open,
               tr("Abrir arquivo a&vulso..."),
               QStringLiteral("document-text.png"),
               WindowCommand::OpenStandalone);
    open->addSeparator();
    QAction *loose = addCommand(open,
                                QCoreApplication::translate("QObject", "Arquivos avulsos"),
                                QStringLiteral("standalone-window"),
                                WindowCommand::OpenExplorerWindow);
    IWindowCommands *commands = m_commands;
    connect(open, &QMenu::aboutToShow, this, [commands, loose] {
        const int n = commands->isExplorerWindowOpen() ? 0 : commands->savedExplorerTabCount();
        loose->setText(n <= 0 ? QCoreApplication::translate("QObject", "Arquivos avulsos")
                              : QCoreApplication::translate(
                                  "QObject", "Arquivos avulsos (%n aba(s))", nullptr, n));
    });
    hideIfEmpty(open);

    if (c.featurePowerGuard) {
        QMenu *power
            = general->addMenu(icons::icon(QStringLiteral("plug--plus.png")), tr("&Energia"));
        QAction *awake = power->addAction(tr("Manter &computador acordado"));
        awake->setCheckable(true);
        QAction *display = power->addAction(tr("Manter &tela ligada"));
        display->setCheckable(true);
        connect(
            awake, &QAction::toggled, this, [commands](bool on) { commands->setKeepAwake(on); });
        connect(display, &QAction::toggled, this, [commands](bool on) {
            commands->setKeepDisplayOn(on);
        });
        connect(power, &QMenu::aboutToShow, this, [commands, awake, display] {
            const QSignalBlocker a(awake);
            const QSignalBlocker d(display);
            awake->setChecked(commands->keepAwake());
            display->setChecked(commands->keepDisplayOn());
        });
        power->menuAction()->setVisible(m_commands->hasCommand(WindowCommand::PowerGuard));
    }
    general->addSeparator();
    addCommand(general,
               tr("&Configurações gerais..."),
               QStringLiteral("gear.png"),
               WindowCommand::ShowSettingsDialog,
               {},
               QStringLiteral("generalSettings"));

    refreshHotkeyLabels(general);
    refreshHotkeyLabels(capture);
    connect(general, &QMenu::aboutToShow, this, [this, general] { refreshHotkeyLabels(general); });
    connect(capture, &QMenu::aboutToShow, this, [this, capture] { refreshHotkeyLabels(capture); });
    markGeneralEntries(general);
}

void MainWindowMenus::buildAiMenu()
{
    QMenu *ai = newTopLevelMenu(tr("&IA"));
    menus.aiMenu = ai;
    const AppConfig &c = config();
    const bool vaultChat = c.featureVaultChat;
    QAction *assistant = addCommand(ai,
                                    tr("&Assistente..."),
                                    QStringLiteral("balloon.png"),
                                    WindowCommand::VaultChat,
                                    {},
                                    QStringLiteral("aiChatOpen"));
    assistant->setVisible(assistant->isVisible() && vaultChat);
    QAction *ask = addCommand(ai,
                              tr("Perguntar ao Assistente sobre isto"),
                              QStringLiteral("balloon.png"),
                              WindowCommand::AskChatAboutFocus,
                              QKeySequence(QStringLiteral("Ctrl+Shift+Q")),
                              QStringLiteral("aiChatAskSurface"));
    ask->setVisible(ask->isVisible() && vaultChat);
    m_analyzeRecording = addCommand(ai,
                                    tr("Analisar a gravação no Assistente"),
                                    QStringLiteral("balloon.png"),
                                    WindowCommand::AnalyzeRecording,
                                    {},
                                    QStringLiteral("aiChatAnalyzeRecording"));
    m_analyzeRecording->setVisible(false);
    ai->addSeparator()->setVisible(assistant->isVisible());
    menus.aiSessionsAction = addCommand(ai,
                                        tr("Painel de sess&ões..."),
                                        QStringLiteral("application-terminal.png"),
                                        WindowCommand::AiSessions,
                                        QKeySequence(QStringLiteral("Ctrl+Shift+I")),
                                        QStringLiteral("aiSessionsPanel"));
    menus.aiSessionsAction->setVisible(menus.aiSessionsAction->isVisible() && c.featureAiSessions);
    ai->addSeparator();
    menus.askAiAction = addCommand(ai,
                                   tr("&Perguntar à IA…"),
                                   QStringLiteral("wand.png"),
                                   WindowCommand::AiInlineAssist,
                                   QKeySequence(QStringLiteral("Ctrl+K")));
    menus.editWithAiAction = addCommand(ai,
                                        tr("&Editar com IA…"),
                                        QStringLiteral("wand.png"),
                                        WindowCommand::AiInlineEdit,
                                        QKeySequence(QStringLiteral("Ctrl+I")));
    ai->addSeparator();
    addCommand(ai,
               tr("&Biblioteca de prompts..."),
               QStringLiteral("wand.png"),
               WindowCommand::PromptLibrary);
    addCommand(ai,
               tr("Gerar arquivo de &contexto do espaço..."),
               QStringLiteral("document--plus.png"),
               WindowCommand::GenerateAgentContextFile,
               {},
               QStringLiteral("aiAgentContextFile"));
    menus.activateAiAction = addCommand(ai,
                                        tr("Ativar &IA nesta pasta"),
                                        QStringLiteral("wand.png"),
                                        WindowCommand::ActivateAiForFolder,
                                        {},
                                        QStringLiteral("aiActivateFolder"));
    ai->addSeparator();
    addCommand(ai,
               tr("Config&urar provedores de IA..."),
               QStringLiteral("gear.png"),
               WindowCommand::OpenAiSettings,
               {},
               QStringLiteral("aiSettings"));
    connect(ai, &QMenu::aboutToShow, this, &MainWindowMenus::refreshAiMenu);
}

void MainWindowMenus::refreshAiMenu()
{
    const bool vaultChat = config().featureVaultChat;
    m_analyzeRecording->setVisible(m_commands->hasCommand(WindowCommand::AnalyzeRecording)
                                   && vaultChat && !m_commands->isExplorerWindow()
                                   && m_commands->currentTabHasRecording());
    const bool on
        = !m_commands->workspaceConfigRoot().isEmpty() && m_commands->aiEnabledForFolder();
    menus.activateAiAction->setText(on ? tr("Configurar &IA desta pasta...")
                                       : tr("Ativar &IA nesta pasta"));
    if (m_commands->hasCommand(WindowCommand::AiCliEntries))
        m_commands->refreshAiCliEntries(menus.aiMenu, menus.aiSessionsAction);
}

QString MainWindowMenus::onlineHelpUrl(const QString &language)
{
    const QString page = QLatin1String(kOnlineHelpPage);
    if (language.isEmpty() || language == QLatin1String("pt_BR"))
        return page;
    return page + QLatin1Char('-') + language.section(QLatin1Char('_'), 0, 0);
}

void MainWindowMenus::setUpdateEntry(QAction *action, const QString &version)
{
    action->setEnabled(!version.isEmpty());
    if (version.isEmpty()) {
        action->setText(QCoreApplication::translate("MainWindowMenus", "Baixar &nova versão..."));
        action->setToolTip(
            QCoreApplication::translate("MainWindowMenus", "Você já tem a versão mais recente."));
    } else {
        action->setText(
            QCoreApplication::translate("QObject", "Baixar &nova versão %1...").arg(version));
        action->setToolTip(QString());
    }
}

void MainWindowMenus::buildHelpMenu()
{
    QMenu *help = newTopLevelMenu(tr("&Ajuda"));
    QAction *contents = addCommand(help,
                                   tr("&Conteúdo da Ajuda"),
                                   QStringLiteral("question-button.png"),
                                   WindowCommand::ShowContextHelp,
                                   QKeySequence(QKeySequence::HelpContents));
    m_window->addAction(contents);
    addCommand(help,
               tr("&Procurar na Ajuda..."),
               QStringLiteral("magnifier.png"),
               WindowCommand::ShowHelpTopics);
    addCommand(help, tr("Ajuda &online"), QStringLiteral("globe.png"), WindowCommand::OnlineHelp);
    addCommand(help,
               tr("&Atalhos de teclado"),
               QStringLiteral("keyboard.png"),
               WindowCommand::ShowShortcuts);
    menus.whatsNewAction = makeAction(tr("Novi&dades"), QStringLiteral("whats-new"));
    menus.whatsNewAction->setObjectName(QStringLiteral("helpWhatsNew"));
    menus.whatsNewAction->setVisible(m_commands->hasCommand(WindowCommand::OpenWhatsNew));
    IWindowCommands *commands = m_commands;
    connect(menus.whatsNewAction, &QAction::triggered, m_window, [commands] {
        commands->openWhatsNew(QString());
    });
    help->addAction(menus.whatsNewAction);
    addCommand(help,
               tr("&Reabrir tour de boas-vindas"),
               QStringLiteral("home.png"),
               WindowCommand::WelcomeTour);
    help->addSeparator();
    addCommand(help,
               tr("Configurar &Dezav-Aruved..."),
               QStringLiteral("key.png"),
               WindowCommand::OpenSecuritySettings,
               {},
               QStringLiteral("helpSecurity"));
    help->addSeparator();
    addCommand(help,
               tr("Relatar um problema ou s&ugerir..."),
               QStringLiteral("balloon"),
               WindowCommand::Feedback,
               {},
               QStringLiteral("helpFeedback"));
    addCommand(help,
               tr("Re&latórios de falha..."),
               QStringLiteral("bug"),
               WindowCommand::CrashReports,
               {},
               QStringLiteral("helpCrashReports"));
    addCommand(help,
               tr("&Sobre o %1").arg(QStringLiteral("Orvelle")),
               QStringLiteral("app-about"),
               WindowCommand::ShowAbout);

    menus.updateAction = new QAction(m_window);
    menus.updateAction->setObjectName(QStringLiteral("helpDownloadUpdate"));
    QAction *update = menus.updateAction;
    UpdateChecker &checker = UpdateChecker::instance();
    setUpdateEntry(update, checker.hasUpdate() ? checker.latest().version : QString());
    connect(&checker,
            &UpdateChecker::updateAvailable,
            update,
            [update](const QString &version, const QString &) { setUpdateEntry(update, version); });
    connect(update, &QAction::triggered, m_window, [] {
        const UpdateChecker &latest = UpdateChecker::instance();
        // The feed comes from the network: only a web address is opened from it.
        QUrl url(latest.latest().url);
        if (!url.isValid()
            || (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))) {
            url = QUrl(QLatin1String(kDownloadPage));
        }
        QDesktopServices::openUrl(url);
    });
    help->addAction(update);

    if (auto *button = m_window->findChild<QToolButton *>(QStringLiteral("activityHelp"))) {
        if (QMenu *menu = button->menu()) {
            QAction *first = menu->actions().value(0);
            menu->insertAction(first, menus.whatsNewAction);
            menu->insertAction(first, update);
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
    if (menus.graphAction && menus.graphAction->isVisible() && config().featureGraph) {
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

    connect(&config(), &AppConfig::changed, this, &MainWindowMenus::applyChrome);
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
    const AppConfig &c = config();
    if (auto *window = qobject_cast<QMainWindow *>(m_window)) {
        if (c.chromeMenuBar && !m_menuBarFilled) {
            for (QMenu *menu : std::as_const(menus.topMenus))
                window->menuBar()->addMenu(menu);
            m_menuBarFilled = true;
        }
        if (m_menuBarFilled || c.chromeMenuBar)
            window->menuBar()->setVisible(c.chromeMenuBar);
    }
    if (menus.appMenuButton)
        menus.appMenuButton->setVisible(!c.chromeMenuBar);
    const int size = qBound(16, c.chromeIconSize, 32);
    const Qt::ToolButtonStyle style
        = c.chromeToolbarLabels ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly;
    for (QToolButton *button : std::as_const(menus.toolButtons)) {
        button->setIconSize(QSize(size, size));
        button->setToolButtonStyle(style);
    }
}
