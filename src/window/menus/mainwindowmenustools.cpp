#include "window/menus/mainwindowmenus.h"

#include "app/catalogs/updatechecker.h"
#include "app/config/appconfig.h"
#include "window/icons/icons.h"

#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QToolButton>
#include <QUrl>

namespace {

const char kHotkeyBase[] = "zuHotkeyBase";
const char kHotkeyKey[] = "zuHotkeyKey";
const char kOnlineHelpPage[] = "https://orvelle.app/ajuda";
const char kDownloadPage[] = "https://orvelle.app/baixar";

} // namespace

// ---- the Tools, General, AI and Help menus

void MainWindowMenus::buildToolsMenu()
{
    QMenu *tools = newTopLevelMenu(tr("&Ferramentas"));
    tools->setToolTipsVisible(true);
    AppConfig *c = &AppConfig::instance();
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
    const AppConfig &c = AppConfig::instance();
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
    const AppConfig &c = AppConfig::instance();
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
    const bool vaultChat = AppConfig::instance().featureVaultChat;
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
