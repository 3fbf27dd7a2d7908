#include "window/menus/mainwindowmenus.h"

#include "app/config/appconfig.h"
#include "window/icons/icons.h"
#include "window/tabs/panemanager.h"
#include "window/tabs/tesseltabwidget.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

namespace {

const char kLayoutRows[] = "zuLayoutRows";
const char kLayoutCols[] = "zuLayoutCols";

} // namespace

// ---- the Edit, View and Window menus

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
    if (QMenu *markdown = m_commands->markdownMenu())
        edit->addMenu(markdown);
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
    connect(&AppConfig::instance(), &AppConfig::changed, action, [action, read] {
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
    const AppConfig &c = AppConfig::instance();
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
    AppConfig *c = &AppConfig::instance();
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
