#include "window/mainwindow.h"

#include "app/config/appconfig.h"
#include "app/config/features.h"
#include "app/runtime/lazyclearbutton.h"
#include "window/fileops/explorernavcontroller.h"
#include "window/icons/glyphicons.h"
#include "window/icons/icons.h"
#include "window/seams/sidebarpages.h"
#include "window/tabs/breadcrumbbar.h"
#include "window/tree/filetreecontroller.h"
#include "workspace/tags/tagspanel.h"

#include <QAction>
#include <QButtonGroup>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QShortcut>
#include <QStackedWidget>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

// ---- activity bar and sidebar

QWidget *MainWindow::buildActivityBar()
{
    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("activityBar"));
    auto *box = new QVBoxLayout(bar);
    box->setContentsMargins(0, 4, 0, 4);
    box->setSpacing(2);

    m_sidebarToggleAction = new QAction(icons::icon(QStringLiteral("ui-split-panel.png")),
                                        tr("Ocultar/exibir a barra lateral"),
                                        this);
    m_sidebarToggleAction->setIconText(tr("Barra lateral"));
    m_sidebarToggleAction->setObjectName(QStringLiteral("viewToggleSidebar"));
    m_sidebarToggleAction->setShortcut(QKeySequence(QStringLiteral("Ctrl+B")));
    addAction(m_sidebarToggleAction);
    connect(m_sidebarToggleAction, &QAction::triggered, this, [this] {
        if (m_sidebar)
            setSidebarVisible(m_sidebar->isHidden());
    });
    auto *toggle = new QToolButton(bar);
    toggle->setObjectName(QStringLiteral("activityToggle"));
    toggle->setAutoRaise(true);
    toggle->setIconSize(QSize(16, 16));
    toggle->setDefaultAction(m_sidebarToggleAction);
    box->addWidget(toggle);
    box->addSpacing(6);

    auto *middle = new QWidget(bar);
    m_activityMiddle = new QVBoxLayout(middle);
    m_activityMiddle->setContentsMargins(0, 0, 0, 0);
    m_activityMiddle->setSpacing(2);
    box->addWidget(middle);
    box->addStretch(1);

    auto makeButton = [bar](const QString &name, const QString &icon, const QString &text) {
        auto *button = new QToolButton(bar);
        button->setObjectName(name);
        button->setAutoRaise(true);
        button->setIconSize(QSize(16, 16));
        button->setIcon(icons::icon(icon));
        button->setText(text);
        return button;
    };
    QToolButton *palette = makeButton(QStringLiteral("activityPalette"),
                                      QStringLiteral("application-search-result.png"),
                                      tr("Comandos"));
    palette->setToolTip(tr("Paleta de comandos (Ctrl+Shift+P)"));
    connect(palette, &QToolButton::clicked, this, [this] {
        runCommand(WindowCommand::ShowCommandPalette);
    });
    palette->setVisible(hasCommand(WindowCommand::ShowCommandPalette));
    box->addWidget(palette);

    QToolButton *gear = makeButton(
        QStringLiteral("activityGear"), QStringLiteral("gear.png"), tr("Configurações"));
    gear->setToolTip(tr("Configurações"));
    auto *gearMenu = new QMenu(gear);
    gearMenu->setObjectName(QStringLiteral("settingsGearMenu"));
    gear->setMenu(gearMenu);
    gear->setPopupMode(QToolButton::InstantPopup);
    box->addWidget(gear);

    QToolButton *help = makeButton(
        QStringLiteral("activityHelp"), QStringLiteral("question-button.png"), tr("Ajuda"));
    help->setToolTip(tr("Ajuda"));
    auto *helpMenu = new QMenu(help);
    // Entries of help operations this window does not run yet stay hidden.
    auto helpEntry
        = [this, helpMenu](const QString &icon, const QString &text, WindowCommand command) {
              QAction *action = helpMenu->addAction(icons::icon(icon), text);
              action->setVisible(hasCommand(command));
              connect(action, &QAction::triggered, this, [this, command] { runCommand(command); });
          };
    helpEntry(QStringLiteral("question-button.png"),
              tr("Conteúdo da Ajuda"),
              WindowCommand::ShowContextHelp);
    helpEntry(
        QStringLiteral("magnifier.png"), tr("Procurar na Ajuda..."), WindowCommand::ShowHelpTopics);
    helpEntry(
        QStringLiteral("keyboard.png"), tr("Atalhos de teclado"), WindowCommand::ShowShortcuts);
    helpEntry(QStringLiteral("bug"), tr("Relatórios de falha..."), WindowCommand::CrashReports);
    helpEntry(QStringLiteral("app-about"),
              tr("Sobre o %1").arg(QStringLiteral("Orvelle")),
              WindowCommand::ShowAbout);
    help->setMenu(helpMenu);
    help->setPopupMode(QToolButton::InstantPopup);
    box->addWidget(help);

    bar->setFixedWidth(32);
    return bar;
}

QString MainWindow::sidebarPageTitle(int page) const
{
    if (page >= kOwnSidebarPages && page - kOwnSidebarPages < m_seamPages.size())
        return m_seamPages.at(page - kOwnSidebarPages).title;
    switch (page) {
    case 1:
        return tr("BUSCAR");
    case 2:
        return tr("GIT");
    case 3:
        return tr("HISTÓRICO");
    case 4:
        return tr("PENDÊNCIAS");
    case 5:
        return tr("FAVORITOS");
    case 6:
        return tr("ETIQUETAS");
    default:
        return tr("EXPLORADOR");
    }
}

QWidget *MainWindow::makeSidebarPlaceholder(int page)
{
    auto *placeholder = new QWidget(this);
    placeholder->setProperty("zuSidebarPlaceholder", page);
    return placeholder;
}

QWidget *MainWindow::buildSidebar(QWidget *parent)
{
    auto *side = new QWidget(parent);
    side->setObjectName(QStringLiteral("sidebar"));

    struct PageInfo
    {
        QString tip;
        QString icon;
    };
    // The window's own pages, then those the subsystems registered.
    QList<PageInfo> pages = {
        {tr("Explorador"), QStringLiteral("folder-open")},
        {tr("Buscar"), QStringLiteral("magnifier")},
        {tr("Versionamento (Git)"), QStringLiteral("arrow-split")},
        {tr("Histórico do arquivo (versões)"), QStringLiteral("clock-history")},
        {tr("Pendências (TODO/FIXME e tarefas de notas)"), QStringLiteral("clipboard-task")},
        {tr("Favoritos (fixados e recentes)"), QStringLiteral("star")},
        {tr("Etiquetas das notas"), QString()},
    };
    Q_ASSERT(pages.size() == kOwnSidebarPages);
    for (const sidebarpages::Page &page : sidebarpages::pages()) {
        pages.append({QCoreApplication::translate(page.context, page.tip), page.icon});
        m_seamPages.append({QCoreApplication::translate(page.context, page.title), page.create});
    }
    m_sidebarGroup = new QButtonGroup(this);
    m_sidebarGroup->setExclusive(true);
    for (int i = 0; i < pages.size(); ++i) {
        auto *tab = new QToolButton(side);
        tab->setObjectName(QStringLiteral("sidebarTab"));
        tab->setToolButtonStyle(Qt::ToolButtonIconOnly);
        tab->setCheckable(true);
        tab->setToolTip(pages.at(i).tip);
        tab->setAccessibleName(pages.at(i).tip);
        // The tags tab draws the tag glyph in the window's icon colour.
        tab->setIcon(pages.at(i).icon.isEmpty()
                         ? glyphicons::icon(glyphicons::Tag, icons::tintColor(this, false))
                         : icons::icon(pages.at(i).icon));
        tab->setAutoRaise(true);
        tab->setIconSize(QSize(16, 16));
        m_sidebarGroup->addButton(tab, i);
        m_sidebarTabs << tab;
    }
    m_sidebarTabs.first()->setChecked(true);

    m_sidebarStack = new QStackedWidget(side);
    m_sidebarStack->setObjectName(QStringLiteral("sidebarStack"));
    auto *explorerPage = new QWidget(m_sidebarStack);
    explorerPage->setObjectName(QStringLiteral("explorerPage"));
    auto *explorerBox = new QVBoxLayout(explorerPage);
    explorerBox->setContentsMargins(0, 0, 0, 0);
    explorerBox->setSpacing(0);
    explorerBox->addWidget(m_rootRow);
    explorerBox->addWidget(m_fileTree, 1);
    m_sidebarStack->addWidget(explorerPage);
    for (int page = 1; page < pages.size(); ++page)
        m_sidebarStack->addWidget(makeSidebarPlaceholder(page));
    m_prebuiltPanels = QList<QWidget *>(pages.size(), nullptr);

    connect(m_sidebarGroup, &QButtonGroup::idClicked, this, [this](int id) {
        ensureSidebarPanel(id);
        m_sidebarStack->setCurrentIndex(id);
    });
    connect(m_sidebarGroup, &QButtonGroup::idClicked, this, [this] {
        if (m_sidebar && m_sidebar->isHidden()) {
            m_sidebar->show();
            applySidebarSizes();
        }
    });

    m_activityBar = buildActivityBar();

    m_viewModeButton = new QToolButton(side);
    m_viewModeButton->setObjectName(QStringLiteral("sidebarHeaderBtn"));
    m_viewModeButton->setAutoRaise(true);
    m_viewModeButton->setIcon(icons::icon(QStringLiteral("tree-view-mode")));
    m_viewModeButton->setIconSize(QSize(16, 16));
    m_viewModeButton->setToolTip(tr("Modo de visão da árvore"));
    m_viewModeButton->setAccessibleName(tr("Modo de visão da árvore"));
    m_viewModeButton->setPopupMode(QToolButton::InstantPopup);
    m_viewModeButton->setMenu(buildExplorerHeaderMenu());
    m_fileTreeController->syncControls();

    m_refreshButton = new QToolButton(side);
    m_refreshButton->setObjectName(QStringLiteral("sidebarHeaderBtn"));
    m_refreshButton->setAutoRaise(true);
    m_refreshButton->setIcon(icons::icon(QStringLiteral("arrow-circle")));
    m_refreshButton->setIconSize(QSize(16, 16));
    m_refreshButton->setAccessibleName(tr("Atualizar"));
    connect(m_refreshButton, &QToolButton::clicked, this, [this] {
        m_fileTreeController->refreshTree();
    });

    m_sidebarHeader = new QLabel(side);
    m_sidebarHeader->setObjectName(QStringLiteral("sidebarHeader"));
    connect(
        m_sidebarStack, &QStackedWidget::currentChanged, this, &MainWindow::onSidebarPageChanged);
    m_sidebarHeader->setText(sidebarPageTitle(m_sidebarStack->currentIndex()));

    auto *strip = new QWidget(side);
    strip->setObjectName(QStringLiteral("sidebarTabStrip"));
    auto *stripBox = new QHBoxLayout(strip);
    stripBox->setContentsMargins(4, 2, 4, 2);
    stripBox->setSpacing(2);
    for (QToolButton *tab : std::as_const(m_sidebarTabs))
        stripBox->addWidget(tab);
    stripBox->addStretch(1);

    int index = kOwnSidebarPages;
    for (const sidebarpages::Page &page : sidebarpages::pages()) {
        QToolButton *tab = m_sidebarTabs.at(index++);
        // A page whose subsystem has no panel yet would only show an empty page.
        if ((m_mode == Explorer && !page.inExplorerWindow) || !page.create) {
            tab->hide();
            continue;
        }
        if (!page.feature)
            continue;
        // The tab follows its feature group; an open page of a group switched off gives way
        // to the explorer.
        const Feature feature = *page.feature;
        features::bindVisible(tab, feature);
        connect(&AppConfig::instance(), &AppConfig::changed, this, [this, tab, feature] {
            if (!features::isEnabled(feature) && tab->isChecked())
                m_sidebarTabs.at(0)->click();
        });
    }

    auto *headerRow = new QWidget(side);
    headerRow->setObjectName(QStringLiteral("sidebarHeaderRow"));
    auto *headerBox = new QHBoxLayout(headerRow);
    headerBox->setContentsMargins(0, 0, 4, 0);
    headerBox->setSpacing(0);
    headerBox->addWidget(m_sidebarHeader, 1);
    headerBox->addWidget(m_refreshButton);
    headerBox->addWidget(m_viewModeButton);

    auto *box = new QVBoxLayout(side);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    box->addWidget(strip);
    box->addWidget(headerRow);
    if (m_mode == Explorer)
        buildNavigationBar(box);
    box->addWidget(m_sidebarStack, 1);
    return side;
}

bool MainWindow::showSidebarPage(const QString &id)
{
    int index = kOwnSidebarPages;
    for (const sidebarpages::Page &page : sidebarpages::pages()) {
        if (page.id == id) {
            if (index >= m_sidebarTabs.size() || m_sidebarTabs.at(index)->isHidden())
                return false;
            m_sidebarTabs.at(index)->click();
            return true;
        }
        ++index;
    }
    return false;
}

QMenu *MainWindow::buildExplorerHeaderMenu()
{
    auto *menu = new QMenu(m_viewModeButton);
    menu->setToolTipsVisible(true);
    auto *modes = new QActionGroup(menu);
    const QStringList modeNames
        = {tr("Árvore"), tr("Árvore com colunas"), tr("Lista (todos os arquivos)")};
    QList<QAction *> modeActions;
    for (int mode = 0; mode < modeNames.size(); ++mode) {
        QAction *action = menu->addAction(modeNames.at(mode));
        action->setCheckable(true);
        modes->addAction(action);
        modeActions << action;
        connect(action, &QAction::triggered, this, [this, mode] {
            m_fileTreeController->setViewMode(mode);
        });
    }
    QAction *modeSeparator = menu->addSeparator();

    m_sortMenu = menu->addMenu(tr("Ordenar por"));
    m_sortMenu->setToolTipsVisible(true);
    auto *keys = new QActionGroup(m_sortMenu);
    const QStringList keyNames = {tr("Nome"), tr("Data de modificação"), tr("Tamanho"), tr("Tipo")};
    for (int key = 0; key < keyNames.size(); ++key) {
        QAction *action = m_sortMenu->addAction(keyNames.at(key));
        action->setCheckable(true);
        action->setData(QStringLiteral("key:%1").arg(key));
        keys->addAction(action);
        const bool descending = key == 1 || key == 2;
        connect(action, &QAction::triggered, this, [this, key, descending] {
            m_fileTreeController->setSort(key, descending);
        });
    }
    m_sortMenu->addSeparator();
    auto *directions = new QActionGroup(m_sortMenu);
    QAction *ascending = m_sortMenu->addAction(tr("Crescente"));
    ascending->setCheckable(true);
    ascending->setData(QStringLiteral("dir:asc"));
    directions->addAction(ascending);
    connect(ascending, &QAction::triggered, this, [this] {
        m_fileTreeController->setSort(m_fileTreeController->sortKey(), false);
    });
    QAction *descending = m_sortMenu->addAction(tr("Decrescente"));
    descending->setCheckable(true);
    descending->setData(QStringLiteral("dir:desc"));
    directions->addAction(descending);
    connect(descending, &QAction::triggered, this, [this] {
        m_fileTreeController->setSort(m_fileTreeController->sortKey(), true);
    });
    menu->addSeparator();

    m_showHiddenAction = menu->addAction(tr("Mostrar arquivos ocultos"));
    m_showHiddenAction->setCheckable(true);
    connect(m_showHiddenAction, &QAction::toggled, this, [this](bool on) {
        m_fileTreeController->setShowHidden(on);
    });
    QAction *badges = menu->addAction(tr("Mostrar selos"));
    badges->setObjectName(QStringLiteral("showFileBadges"));
    badges->setCheckable(true);
    badges->setToolTip(tr("Ambiente da conexão, método HTTP e banco depois do nome do arquivo."));
    badges->setChecked(AppConfig::instance().fileTreeBadges);
    connect(badges, &QAction::toggled, this, [](bool on) {
        AppConfig::instance().setFileTreeBadges(on);
    });
    connect(&AppConfig::instance(), &AppConfig::changed, badges, [badges] {
        if (AppConfig::instance().fileTreeBadges != badges->isChecked()) {
            const QSignalBlocker blocker(badges);
            badges->setChecked(AppConfig::instance().fileTreeBadges);
        }
    });
    QAction *collapseSeparator = menu->addSeparator();
    m_collapseAllAction = menu->addAction(tr("Recolher tudo"));
    connect(m_collapseAllAction, &QAction::triggered, m_fileTree, &QTreeView::collapseAll);

    if (m_mode == Explorer) {
        for (QAction *action : std::as_const(modeActions))
            action->setVisible(false);
        modeSeparator->setVisible(false);
        collapseSeparator->setVisible(false);
        m_collapseAllAction->setVisible(false);
        m_viewModeButton->setToolTip(tr("Ordenar e mostrar arquivos ocultos"));
    }
    return menu;
}

void MainWindow::buildNavigationBar(QVBoxLayout *sidebarBox)
{
    m_navBar = new QWidget(m_sidebar ? m_sidebar : sidebarBox->parentWidget());
    m_navBar->setObjectName(QStringLiteral("explorerNavBar"));
    auto *row = new QHBoxLayout(m_navBar);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(2);
    auto makeButton = [this, row](const QString &tip, const QString &icon) {
        auto *button = new QToolButton(m_navBar);
        button->setAutoRaise(true);
        button->setIconSize(QSize(16, 16));
        button->setIcon(icons::icon(icon));
        button->setToolTip(tip);
        row->addWidget(button);
        return button;
    };
    m_navBack = makeButton(tr("Voltar (Alt+←)"), QStringLiteral("arrow-180.png"));
    m_navForward = makeButton(tr("Avançar (Alt+→)"), QStringLiteral("arrow.png"));
    m_navUp = makeButton(tr("Subir para a pasta acima"), QStringLiteral("arrow-090.png"));
    m_navStack = new QStackedWidget(m_navBar);
    auto *crumbs = new BreadcrumbBar(m_navStack);
    crumbs->setOpenFolders(true);
    m_breadcrumb = crumbs;
    m_navPathField = new QLineEdit(m_navStack);
    lazyclearbutton::enable(m_navPathField);
    m_navPathField->setPlaceholderText(tr("Caminho da pasta"));
    m_navPathField->installEventFilter(this);
    m_navStack->addWidget(crumbs);
    m_navStack->addWidget(m_navPathField);
    row->addWidget(m_navStack, 1);
    sidebarBox->addWidget(m_navBar);

    connect(m_navBack, &QToolButton::clicked, this, [this] {
        if (!m_closing)
            explorerNav()->back();
    });
    connect(m_navForward, &QToolButton::clicked, this, [this] {
        if (!m_closing)
            explorerNav()->forward();
    });
    connect(m_navUp, &QToolButton::clicked, this, [this] {
        if (!m_closing)
            explorerNav()->up();
    });
    connect(crumbs, &BreadcrumbBar::folderClicked, this, [this](const QString &path) {
        if (!m_closing)
            explorerNav()->navigateTo(path);
    });
    connect(crumbs, &BreadcrumbBar::emptyAreaClicked, this, [this] {
        if (!m_closing)
            explorerNav()->editPath();
    });
    connect(m_navPathField, &QLineEdit::returnPressed, this, [this] {
        if (m_closing)
            return;
        m_navStack->setCurrentIndex(0);
        explorerNav()->navigateTo(m_navPathField->text().trimmed());
    });
    auto shortcut = [this](const QString &key, const std::function<void()> &run) {
        auto *s = new QShortcut(QKeySequence(key), this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, [this, run] {
            if (!m_closing)
                run();
        });
    };
    shortcut(QStringLiteral("Ctrl+L"), [this] { explorerNav()->editPath(); });
    shortcut(QStringLiteral("Alt+Left"), [this] { explorerNav()->back(); });
    shortcut(QStringLiteral("Alt+Right"), [this] { explorerNav()->forward(); });
}

void MainWindow::applySidebarSizes()
{
    if (!m_mainSplitter || !m_sidebar)
        return;
    const int width = m_mainSplitter->width();
    int side = std::min(std::max(width - 1, 1), m_sidebarWidthWanted);
    if (side < 2)
        side = 1;
    int rest = width - side;
    if (rest < 2)
        rest = 1;
    if (m_mainSplitter->widget(0) == m_sidebar)
        m_mainSplitter->setSizes({side, rest});
    else
        m_mainSplitter->setSizes({rest, side});
}

void MainWindow::setSidebarVisible(bool visible)
{
    if (!m_sidebar || m_sidebar->isHidden() != visible)
        return;
    if (visible) {
        m_sidebar->show();
        applySidebarSizes();
        return;
    }
    if (m_sidebar->width() > 0 && m_sidebar->isVisible())
        m_sidebarWidthWanted = m_sidebar->width();
    m_sidebar->hide();
}

int MainWindow::sidebarWidth() const
{
    int width = m_sidebar && !m_sidebar->isHidden() ? m_sidebarWidthWanted : 0;
    if (m_activityBar && !m_activityBar->isHidden())
        width += m_activityBar->minimumWidth();
    return width;
}

void MainWindow::ensureSidebarPanel(int page)
{
    if (!m_sidebarStack || page < 1 || page >= m_sidebarStack->count())
        return;
    QWidget *current = m_sidebarStack->widget(page);
    // A registered page builds its panel the first time it opens.
    const int seam = page - kOwnSidebarPages;
    if (seam >= 0 && seam < m_seamPages.size() && m_seamPages.at(seam).create
        && !m_prebuiltPanels.value(page)) {
        const auto create = std::exchange(m_seamPages[seam].create, nullptr);
        if (QWidget *built = create(m_sidebarStack, *this)) {
            built->hide();
            m_prebuiltPanels[page] = built;
        }
    }
    const bool placeholder = current && current->property("zuSidebarPlaceholder").isValid();
    if (placeholder && !m_prebuiltPanels.value(page)) {
        if (QWidget *created = createSidebarPanel(page)) {
            created->hide();
            m_prebuiltPanels[page] = created;
        }
    }
    QWidget *panel = m_prebuiltPanels.value(page);
    if (!panel || !placeholder)
        return;
    m_prebuiltPanels[page] = nullptr;
    m_sidebarStack->insertWidget(page, panel);
    m_sidebarStack->removeWidget(current);
    current->deleteLater();
    panel->show();
}

void MainWindow::openSidebarPage(int page)
{
    if (page < 0 || page >= m_sidebarTabs.size())
        return;
    m_sidebarTabs.at(page)->setChecked(true);
    ensureSidebarPanel(page);
    m_sidebarStack->setCurrentIndex(page);
    if (m_sidebar->isHidden()) {
        m_sidebar->show();
        applySidebarSizes();
    }
}

void MainWindow::onSidebarPageChanged(int page)
{
    m_sidebarHeader->setText(sidebarPageTitle(page));
    scheduleSidebarRelease(page);
    m_viewModeButton->setVisible(page == 0);
    m_refreshButton->setVisible(page == 0);
    if (page == 6 && m_tagsPanel)
        refreshTagsPanel();
}

void MainWindow::showExplorerPanel()
{
    openSidebarPage(0);
    m_fileTree->setFocus(Qt::OtherFocusReason);
}

void MainWindow::toggleSearchPanel()
{
    openSidebarPage(1);
}

void MainWindow::showPendingPanel()
{
    openSidebarPage(4);
}

void MainWindow::showGitPanel()
{
    openSidebarPage(2);
}
