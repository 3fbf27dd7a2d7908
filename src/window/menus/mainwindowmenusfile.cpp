#include "window/menus/mainwindowmenus.h"

#include "window/icons/icons.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QWidget>

// ---- the File menu, the New and Open menus and the settings gear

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
    QAction *generalHeader = addSectionHeader(menu, QStringLiteral("gearGeneralHeader"));
    generalHeader->setText(tr("Geral · todas as janelas"));
    // A header with nothing under it stays hidden.
    generalHeader->setVisible(m_commands->hasCommand(WindowCommand::ShowSettingsDialog));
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
