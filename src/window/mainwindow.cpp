#include "window/mainwindow.h"
#include "window/tree/filetreemenu.h"

#include "academic/creation/notecreationcontroller.h"
#include "ai/companion/companioncli.h"
#include "ai/companion/mcpjson.h"
#include "app/config/appconfig.h"
#include "app/files/pathutil.h"
#include "app/runtime/memtrace.h"
#include "app/store/store.h"
#include "editors/code/codeeditor.h"
#include "git/status/gitstatusseam.h"
#include "window/appearance/windowchrome.h"
#include "window/fileops/explorernavcontroller.h"
#include "window/fileops/memorycontroller.h"
#include "window/history/localhistory.h"
#include "window/icons/icons.h"
#include "window/icons/tabicons.h"
#include "window/menus/agentcontextcommand.h"
#include "window/menus/mainwindowmenus.h"
#include "window/session/sessioncontroller.h"
#include "window/status/statusbarcontroller.h"
#include "window/status/zustatusbar.h"
#include "window/tabs/edgedropzone.h"
#include "window/tabs/editortab.h"
#include "window/tabs/panemanager.h"
#include "window/tabs/tesseltabwidget.h"
#include "window/tree/cachedfileiconprovider.h"
#include "window/tree/filetreecontroller.h"
#include "window/tree/filetreedelegate.h"
#include "window/tree/flatfilemodel.h"
#include "window/tree/gitstatusproxymodel.h"
#include "window/viewapi/ifiletab.h"
#include "window/views/viewfactory.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QStandardItemModel>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

constexpr int kSessionEndQuietMs = 60000;
constexpr int kStatusRefreshMs = 2000;

} // namespace

IFileTab *MainWindow::fileTabOf(QWidget *page)
{
    return dynamic_cast<IFileTab *>(page);
}

CodeEditor *MainWindow::codeEditorOfPage(QWidget *page)
{
    return qobject_cast<CodeEditor *>(EditorTab::codeEditorOf(page));
}

// ---- construction

MainWindow::MainWindow(const QString &root, int mode, QWidget *parent)
    : QMainWindow(parent)
    , m_mode(mode == Explorer ? Explorer : Workspace)
{
    setWindowTitle(QStringLiteral("Orvelle"));
    if (m_mode == Explorer)
        setWindowIcon(icons::icon(QStringLiteral("standalone-window")));
    resize(1100, 720);
    memtrace::mark("janela: inicio");

    // Process-wide hooks of the tab pages; every window installs the same ones.
    EditorTab::useConfig(&AppConfig::instance());
    tabicons::setLookups([](const QString &name) { return icons::icon(name); },
                         [](const QString &path) { return icons::forFile(path); });

    askSaveChanges = [this](QWidget *, const QString &title) {
        QMessageBox box(QMessageBox::Warning,
                        tr("Alterações não salvas"),
                        tr("Salvar as alterações em \"%1\"?").arg(title),
                        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel,
                        this);
        box.setDefaultButton(QMessageBox::NoButton);
        return box.exec();
    };
    askSaveFileName = [this](const QString &title, const QString &dir, const QString &filter) {
        return QFileDialog::getSaveFileName(
            this, title, dir, filter, nullptr, QFileDialog::DontConfirmOverwrite);
    };
    confirmOverwrite = [this](const QString &path) {
        return QMessageBox::question(
                   this,
                   tr("Salvar como"),
                   tr("\"%1\" já existe.\nDeseja substituí-lo?").arg(QFileInfo(path).fileName()))
               == QMessageBox::Yes;
    };

    buildTreeModels();
    buildTabs();
    memoryController();
    memtrace::mark("janela: arvore e abas");

    m_paneSplitter = new QSplitter(Qt::Horizontal, this);
    m_paneSplitter->setObjectName(QStringLiteral("paneSplitter"));
    m_paneSplitter->addWidget(m_mainTabs);
    m_editorSplitter = new QSplitter(Qt::Vertical, this);
    m_editorSplitter->setObjectName(QStringLiteral("editorSplitter"));
    m_editorSplitter->addWidget(m_paneSplitter);
    m_editorSplitter->setStretchFactor(0, 1);
    wirePane(m_mainTabs);

    auto *central = new QWidget(this);
    m_centralLayout = new QVBoxLayout(central);
    m_centralLayout->setContentsMargins(0, 0, 0, 0);
    m_centralLayout->setSpacing(0);
    m_workspaceColorBar = new QWidget(central);
    m_workspaceColorBar->setObjectName(QStringLiteral("workspaceColorBar"));
    m_workspaceColorBar->setFixedHeight(3);
    m_workspaceColorBar->hide();
    m_centralLayout->addWidget(m_workspaceColorBar);
    if (m_mode == Explorer)
        buildStandaloneHintBar(central, m_centralLayout);
    auto *body = new QWidget(central);
    m_bodyLayout = new QHBoxLayout(body);
    m_bodyLayout->setContentsMargins(0, 0, 0, 0);
    m_bodyLayout->setSpacing(0);
    m_centralLayout->addWidget(body, 1);
    m_mainSplitter = new QSplitter(Qt::Horizontal, body);
    m_mainSplitter->setObjectName(QStringLiteral("mainSplitter"));
    setCentralWidget(central);
    memtrace::mark("janela: conteineres");

    m_editorArea = new QWidget(m_mainSplitter);
    m_editorArea->setObjectName(QStringLiteral("editorArea"));
    auto *editorBox = new QVBoxLayout(m_editorArea);
    editorBox->setContentsMargins(0, 0, 0, 0);
    editorBox->setSpacing(0);
    editorBox->addWidget(m_editorSplitter, 1);
    buildFindBar(editorBox);
    buildEdgeDropZones();
    memtrace::mark("janela: area do editor");

    m_sidebar = buildSidebar(m_mainSplitter);
    memtrace::mark("janela: barra lateral");
    // The window's own pages without a panel yet (git, history) stay hidden until their
    // subsystems fill them; the explorer window shows no search page and no tags.
    for (int page = 1; page <= 6; ++page) {
        const bool shown = page == 4 || page == kFavoritesPage
                           || ((page == 1 || page == 6) && m_mode != Explorer);
        if (!shown)
            m_sidebarTabs.at(page)->hide();
    }

    m_mainSplitter->insertWidget(0, m_sidebar);
    m_mainSplitter->addWidget(m_editorArea);
    m_mainSplitter->setStretchFactor(0, 0);
    m_mainSplitter->setStretchFactor(1, 1);
    m_mainSplitter->setSizes({220, 880});
    m_bodyLayout->addWidget(m_activityBar, 0);
    m_bodyLayout->addWidget(m_mainSplitter, 1);
    memtrace::mark("janela: splitter");

    m_menus = new MainWindowMenus(this, this);
    m_menus->setupActions();
    memtrace::mark("janela: acoes");
    m_menus->actions.closeTabAction->setIcon(icons::icon(QStringLiteral("x")));
    m_menus->setupMenus();
    memtrace::mark("janela: menus");
    m_menus->setupToolbar(m_activityMiddle);
    m_chrome
        = new WindowChrome({this, m_bodyLayout, m_mainSplitter, m_sidebar, m_activityBar}, this);
    m_chrome->zenMode = [this] {
        return m_zenMode;
    };
    m_chrome->setMenuBarAfterZen = [this](bool visible) {
        m_zenMenuBarVisible = visible;
    };
    m_chrome->applySidebarSizes = [this] {
        applySidebarSizes();
    };
    memtrace::mark("janela: barra de ferramentas");
    hideEmptyMenus();

    buildStatusBar();
    memtrace::mark("janela: barra de status");

    if (m_refreshButton) {
        const QString key
            = QKeySequence(QStringLiteral("Ctrl+F5")).toString(QKeySequence::NativeText);
        m_refreshButton->setToolTip(tr("Atualizar (%1)").arg(key));
    }
    for (QAbstractButton *button : findChildren<QAbstractButton *>())
        button->installEventFilter(this);

    connect(m_mainTabs, &QTabWidget::currentChanged, this, [this] { refreshStatusForTab(); });
    connect(m_mainTabs, &QTabWidget::currentChanged, this, [this] { updateActionStates(); });
    connect(m_mainTabs, &QTabWidget::currentChanged, this, [this] { updateTitle(); });
    connect(
        m_mainTabs, &QTabWidget::currentChanged, this, [this] { followCurrentTabInExplorer(); });

    QString folder = root;
    if (folder.isEmpty())
        folder = Store::instance().value(QStringLiteral("lastFolder")).toString();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        folder = QDir::currentPath();
    session()->setWorkspaceRoot(pathutil::cleanAbsolute(folder));
    memtrace::mark("janela: setRootPath");

    if (m_mode == Explorer) {
        explorerNav()->pushHistory(QFileInfo(folder).absoluteFilePath());
        explorerNav()->refreshNavBar();
    } else {
        session()->rememberFolder(rootPath());
    }

    connect(&AppConfig::instance(), &AppConfig::changed, this, &MainWindow::applyAppConfig);
    applyAppConfig();
    memtrace::mark("janela: applyAppConfig");

    m_statusRefreshTimer = new QTimer(this);
    m_statusRefreshTimer->setInterval(kStatusRefreshMs);
    connect(m_statusRefreshTimer, &QTimer::timeout, m_status, &StatusBarController::updateMemory);
    m_status->updateMemory();

    if (m_mode == Explorer) {
        m_fileTreeController->applyViewMode();
        session()->restoreExplorerSession();
        m_sidebar->hide();
    } else {
        session()->restoreSession(rootPath());
    }

    refreshStatusForTab();
    updateActionStates();
    m_constructed = true;

    const QString geometry = Store::instance().value(QStringLiteral("windowGeometry")).toString();
    if (!geometry.isEmpty())
        restoreGeometry(QByteArray::fromBase64(geometry.toLatin1()));
    memtrace::mark("janela: fim do construtor");
}

MainWindow::~MainWindow()
{
    m_closing = true;
    disconnect(qApp, nullptr, this, nullptr);
    // The tree's editors close while the base deletes the children; the window's members are
    // gone by then.
    if (m_treeDelegate)
        m_treeDelegate->disconnect(this);
    if (m_statusProxy)
        m_statusProxy->disconnect(this);
    // The panes outlive this part of the window while the base deletes its children; their
    // tab changes must no longer reach the window's handlers.
    // Their pages, hidden by the base, may still change (a note applies its open block) and
    // signal handlers of this window that no longer exists.
    for (QTabWidget *tabs : allTabWidgets()) {
        tabs->blockSignals(true);
        for (QObject *child : tabs->findChildren<QObject *>())
            disconnect(child, nullptr, this, nullptr);
    }
}

void MainWindow::buildTreeModels()
{
    m_fileTreeController = new FileTreeController(this, this);
    m_fsModel = new QFileSystemModel(this);
    m_fsModel->setIconProvider(&CachedFileIconProvider::shared());
    m_fsModel->setReadOnly(false);
    auto *proxy = new GitStatusProxyModel(this);
    proxy->setFileModel(m_fsModel);
    m_statusProxy = proxy;
    wireGitStatus(proxy);
    m_flatModel = new FlatFileModel(this);
    connect(m_flatModel,
            &FlatFileModel::scanFinished,
            m_fileTreeController,
            &FileTreeController::onScanFinished);
    connect(m_flatModel,
            &FlatFileModel::renameFailed,
            m_fileTreeController,
            &FileTreeController::onRenameFailed);
    connect(m_flatModel, &FlatFileModel::fileRenamed, this, &MainWindow::onPathRenamed);
    connect(m_fsModel,
            &QFileSystemModel::fileRenamed,
            this,
            [this](const QString &folder, const QString &oldName, const QString &newName) {
                onPathRenamed(folder + QLatin1Char('/') + oldName,
                              folder + QLatin1Char('/') + newName);
            });

    m_fileTree = new QTreeView(this);
    m_fileTree->setObjectName(QStringLiteral("fileTree"));
    m_fileTree->setProperty("zuWorkspaceFileTree", true);
    m_fileTree->setModel(m_statusProxy);
    m_fileTree->setHeaderHidden(true);
    m_fileTree->setIndentation(12);
    m_fileTree->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_fileTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_fileTree->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_fileTree->setDragEnabled(true);
    m_fileTree->setAcceptDrops(true);
    m_fileTree->setDropIndicatorShown(true);
    m_fileTree->setDragDropMode(QAbstractItemView::DragDrop);
    m_fileTree->setDefaultDropAction(Qt::MoveAction);
    m_fileTree->setContextMenuPolicy(Qt::CustomContextMenu);
    for (int column = 1; column < m_fsModel->columnCount(); ++column)
        m_fileTree->hideColumn(column);

    m_treeDelegate = new FileTreeDelegate(this);
    m_treeDelegate->setColorProvider(
        [this](const QString &path) { return m_fileTreeController->colorFor(path); });
    m_fileTree->setItemDelegate(m_treeDelegate);
    connect(m_treeDelegate,
            &QAbstractItemDelegate::closeEditor,
            this,
            &MainWindow::afterTreeEditorClosed);
    connect(m_statusProxy, &QAbstractItemModel::rowsInserted, this, [this] {
        if (!m_pendingTreeRename.isEmpty())
            QTimer::singleShot(0, this, &MainWindow::resumeTreeRename);
    });

    m_rootRowModel = new QStandardItemModel(this);
    m_rootRow = new QTreeView(this);
    m_rootRow->setObjectName(QStringLiteral("fileTreeRootRow"));
    m_rootRow->setModel(m_rootRowModel);
    auto *rootDelegate = new FileTreeDelegate(m_rootRow);
    rootDelegate->setColorProvider(
        [this](const QString &path) { return m_fileTreeController->colorFor(path); });
    m_rootRow->setItemDelegate(rootDelegate);
    m_rootRow->setHeaderHidden(true);
    m_rootRow->setRootIsDecorated(false);
    m_rootRow->setItemsExpandable(false);
    m_rootRow->setIndentation(0);
    m_rootRow->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_rootRow->setSelectionMode(QAbstractItemView::SingleSelection);
    m_rootRow->setFrameShape(QFrame::NoFrame);
    m_rootRow->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rootRow->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rootRow->setFocusPolicy(Qt::NoFocus);
    m_rootRow->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_rootRow, &QTreeView::clicked, this, [this] {
        if (!m_closing)
            m_fileTree->clearSelection(), m_fileTree->setCurrentIndex(QModelIndex());
    });

    explorerNav()->watchSelection();

    auto *treeMenu = new FileTreeMenu(this, m_fileTree);
    connect(m_fileTree, &QWidget::customContextMenuRequested, treeMenu, &FileTreeMenu::show);
    connect(m_rootRow, &QWidget::customContextMenuRequested, treeMenu, &FileTreeMenu::showRootRow);
    connect(m_fileTree, &QTreeView::clicked, this, &MainWindow::previewFromTree);
    connect(m_fileTree, &QTreeView::doubleClicked, this, &MainWindow::pinFromTree);
    connect(m_fileTree, &QTreeView::activated, this, &MainWindow::pinFromTree);
    m_fileTree->installEventFilter(this);
    m_fileTree->viewport()->installEventFilter(this);

    m_renameAction = new QAction(icons::icon(QStringLiteral("pencil")), tr("Renomear"), this);
    // F2 renames only inside the tree; elsewhere it is the next bookmark.
    m_renameAction->setShortcut(QKeySequence(Qt::Key_F2));
    m_renameAction->setShortcutContext(Qt::WidgetShortcut);
    m_fileTree->addAction(m_renameAction);
    connect(m_renameAction, &QAction::triggered, this, [this] {
        const QModelIndex index = m_fileTree->currentIndex();
        if (index.isValid())
            m_fileTree->edit(index);
    });
    m_deleteAction
        = new QAction(icons::icon(QStringLiteral("remove-item")), tr("Apagar (Lixeira)"), this);
    m_deleteAction->setShortcut(QKeySequence(QKeySequence::Delete));
    m_deleteAction->setShortcutContext(Qt::WidgetShortcut);
    m_fileTree->addAction(m_deleteAction);
    connect(m_deleteAction, &QAction::triggered, this, &MainWindow::trashTreeSelection);
    installTreeFileOps();

    // Watching folders the model has finished loading, for later refreshes.
    connect(m_fsModel, &QFileSystemModel::directoryLoaded, this, [this](const QString &path) {
        m_loadedFolders.insert(QDir::cleanPath(path));
    });
}

void MainWindow::buildTabs()
{
    m_mainTabs = new TesselTabWidget(this);
    m_mainTabs->setObjectName(QStringLiteral("mainTabs"));
    m_mainTabs->setTabsClosable(true);
    m_mainTabs->setMovable(true);
    m_mainTabs->setDocumentMode(true);
    // Qt scrolls a tab bar to its current tab only when the bar has arrows: without them a
    // tab past the pane's width (a reopened or newly opened one) would stay out of sight.
    m_mainTabs->setUsesScrollButtons(true);
    m_mainTabs->tabBar()->setDrawBase(false);
    watchPaneTabs(m_mainTabs);
    connectTabBar(m_mainTabs);
    connect(m_mainTabs, &QTabWidget::tabCloseRequested, this, &MainWindow::closeMainTab);
    connect(m_mainTabs, &QTabWidget::currentChanged, this, [this] { m_activePane = m_mainTabs; });
    m_activePane = m_mainTabs;
    connect(qApp, &QApplication::focusChanged, this, &MainWindow::onFocusChanged);
    connect(m_mainTabs, &QTabWidget::currentChanged, this, &MainWindow::onCurrentTabChanged);

    m_tabListButton = new QToolButton(m_mainTabs);
    m_tabListButton->setObjectName(QStringLiteral("tabListButton"));
    m_tabListButton->setAutoRaise(true);
    m_tabListButton->setFixedWidth(15);
    m_tabListButton->setToolTip(tr("Listar abas abertas"));
    m_tabListButton->setPopupMode(QToolButton::InstantPopup);
    auto *tabList = new QMenu(m_tabListButton);
    connect(tabList, &QMenu::aboutToShow, this, [this, tabList] {
        tabList->clear();
        if (m_mainTabs->count() == 0)
            tabList->addAction(tr("(nenhuma aba aberta)"))->setEnabled(false);
        for (int i = 0; i < m_mainTabs->count(); ++i) {
            QAction *entry = tabList->addAction(m_mainTabs->tabText(i));
            entry->setCheckable(true);
            entry->setChecked(i == m_mainTabs->currentIndex());
            QPointer<QWidget> page = m_mainTabs->widget(i);
            connect(entry, &QAction::triggered, this, [this, page] {
                if (page && m_mainTabs->indexOf(page) >= 0)
                    m_mainTabs->setCurrentWidget(page);
            });
        }
    });
    m_tabListButton->setMenu(tabList);
    m_mainTabs->setCornerWidget(m_tabListButton);
    m_tabListButton->show();
    m_mainTabs->setEmptyWidget(buildEmptyPanePlaceholder());
}

// ---- placeholders and hints

QWidget *MainWindow::buildEmptyPanePlaceholder()
{
    auto *placeholder = new QWidget(this);
    placeholder->setObjectName(QStringLiteral("emptyPanePlaceholder"));
    placeholder->setAutoFillBackground(true);
    placeholder->setBackgroundRole(QPalette::Base);
    auto *box = new QVBoxLayout(placeholder);
    box->addStretch(1);
    auto *title = new QLabel(QStringLiteral("Orvelle"), placeholder);
    QFont font = title->font();
    font.setPointSizeF(font.pointSizeF() + 9);
    font.setBold(true);
    title->setFont(font);
    title->setAlignment(Qt::AlignHCenter);
    box->addWidget(title);
    auto *hint = new QLabel(placeholder);
    hint->setObjectName(QStringLiteral("emptyPaneHint"));
    hint->setAlignment(Qt::AlignHCenter);
    box->addWidget(hint);
    box->addSpacing(14);
    QToolButton *open = addWelcomeRow(
        box, placeholder, tr("Abrir pasta…"), QStringLiteral("Ctrl+Shift+O"), [this] {
            openFolder();
        });
    open->setObjectName(QStringLiteral("welcomeOpenFolder"));
    addWelcomeRow(
        box, placeholder, tr("Abrir arquivo…"), QStringLiteral("Ctrl+O"), [this] { openFile(); });
    addWelcomeRow(
        box, placeholder, tr("Novo arquivo"), QStringLiteral("Ctrl+N"), [this] { newFile(); });
    if (hasCommand(WindowCommand::ShowCommandPalette)) {
        addWelcomeRow(
            box, placeholder, tr("Paleta de comandos"), QStringLiteral("Ctrl+Shift+P"), [this] {
                runCommand(WindowCommand::ShowCommandPalette);
            });
    }
    box->addStretch(1);
    updateEmptyPaneHint(hint, m_fsModel ? m_fsModel->rootPath() : QString());
    connect(m_fsModel, &QFileSystemModel::rootPathChanged, hint, [this, hint](const QString &root) {
        updateEmptyPaneHint(hint, root);
    });
    return placeholder;
}

QToolButton *MainWindow::addWelcomeRow(QVBoxLayout *box,
                                       QWidget *placeholder,
                                       const QString &text,
                                       const QString &shortcut,
                                       const std::function<void()> &slot)
{
    auto *row = new QHBoxLayout;
    row->addStretch(1);
    auto *button = new QToolButton(placeholder);
    button->setText(text);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::NoFocus);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(button, &QToolButton::clicked, this, [slot] { slot(); });
    row->addWidget(button);
    auto *label = new QLabel(shortcut, placeholder);
    label->setMinimumWidth(120);
    row->addWidget(label);
    row->addStretch(1);
    box->addLayout(row);
    return button;
}

void MainWindow::updateEmptyPaneHint(QLabel *hint, const QString &root)
{
    if (!hint)
        return;
    hint->setText(root.isEmpty() ? tr("Abra uma pasta ou um arquivo para começar.")
                                 : tr("Abra um arquivo da pasta, ou crie um novo."));
}

void MainWindow::buildStandaloneHintBar(QWidget *central, QVBoxLayout *layout)
{
    if (Store::instance().value(QStringLiteral("explorerHintSeen")).toString()
        == QLatin1String("1"))
        return;
    auto *bar = new QFrame(central);
    bar->setObjectName(QStringLiteral("standaloneHintBar"));
    bar->setFrameShape(QFrame::NoFrame);
    QColor colour = palette().color(QPalette::Link);
    colour.setAlpha(38);
    bar->setStyleSheet(QStringLiteral("#standaloneHintBar { background: rgba(%1,%2,%3,%4); }")
                           .arg(colour.red())
                           .arg(colour.green())
                           .arg(colour.blue())
                           .arg(colour.alpha()));
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(10, 6, 6, 6);
    row->setSpacing(8);
    auto *icon = new QLabel(bar);
    icon->setPixmap(icons::icon(QStringLiteral("standalone-window")).pixmap(16, 16));
    row->addWidget(icon);
    auto *text = new QLabel(bar);
    text->setObjectName(QStringLiteral("standaloneHintText"));
    text->setWordWrap(true);
    text->setText(tr("Esta é a janela <b>%1</b>: eles não pertencem a um espaço, mas voltam aqui "
                     "quando você a reabre. Abra uma pasta para ter um <b>espaço</b>, com busca, "
                     "Git e sessão da pasta.")
                      .arg(QCoreApplication::translate("QObject", "Arquivos avulsos")));
    row->addWidget(text, 1);
    auto *open = new QPushButton(tr("Abrir pasta em nova janela..."), bar);
    open->setObjectName(QStringLiteral("standaloneHintOpen"));
    row->addWidget(open);
    auto *close = new QToolButton(bar);
    close->setObjectName(QStringLiteral("standaloneHintClose"));
    close->setAutoRaise(true);
    close->setToolTip(tr("Não mostrar de novo"));
    close->setIcon(icons::tinted(QStringLiteral("x"), icons::tintColor(this, false)));
    row->addWidget(close);
    connect(close, &QToolButton::clicked, this, [this, bar] { dismissStandaloneHint(bar); });
    connect(open, &QPushButton::clicked, this, [this, bar] {
        dismissStandaloneHint(bar);
        emit requestOpenWorkspace();
    });
    layout->addWidget(bar);
    m_standaloneHintBar = bar;
}

void MainWindow::dismissStandaloneHint(QFrame *bar)
{
    Store::instance().setValue(QStringLiteral("explorerHintSeen"), QStringLiteral("1"));
    if (bar)
        bar->hide();
}

// ---- status bar and menus

void MainWindow::buildStatusBar()
{
    auto *bar = new ZuStatusBar(this);
    setStatusBar(bar);
    bar->setSizeGripEnabled(false);
    bar->setFixedHeight(22);
    m_statusHint = new QLabel(this);
    m_statusHint->setObjectName(QStringLiteral("statusHint"));
    m_statusHint->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    bar->addWidget(m_statusHint, 1);
    // The segments, the zoom and the application indicators (the activity bell among them).
    m_status = new StatusBarController(this, this);
    m_status->build(bar);
    m_status->useZoomActions(m_menus->actions.zoomInAction, m_menus->actions.zoomOutAction);
}

// A top-level menu whose every entry waits for an operation the window lacks is not shown,
// nor the activity-bar button that opens it.
void MainWindow::hideEmptyMenus()
{
    auto empty = [](QMenu *menu) {
        for (QAction *action : menu->actions()) {
            if (!action->isSeparator() && action->isVisible())
                return false;
        }
        return true;
    };
    for (QMenu *menu : std::as_const(m_menus->menus.topMenus)) {
        if (empty(menu))
            menu->menuAction()->setVisible(false);
    }
    for (QToolButton *button : std::as_const(m_menus->menus.toolButtons)) {
        if (button->menu() && empty(button->menu()))
            button->setVisible(false);
    }
}

void MainWindow::buildEdgeDropZones()
{
    m_terminalDropZone = new EdgeDropZone(
        [this](TesselTabWidget *source, int index) {
            if (TesselTabWidget *bottom = showTerminalArea())
                paneManager()->moveTab(source, index, bottom, -1);
        },
        m_editorArea);
    m_terminalDropZone->setObjectName(QStringLiteral("terminalDropZone"));
    m_terminalSideDropZone = new EdgeDropZone(
        [this](TesselTabWidget *source, int index) {
            paneManager()->moveTab(source, index, paneManager()->terminalSidePane(), -1);
        },
        m_editorArea);
    m_terminalSideDropZone->setObjectName(QStringLiteral("terminalSideDropZone"));
    m_mainPaneDropZone = new EdgeDropZone(
        [this](TesselTabWidget *source, int index) {
            paneManager()->moveTab(source, index, m_mainTabs, -1);
        },
        m_editorArea);
    m_mainPaneDropZone->setObjectName(QStringLiteral("mainPaneDropZone"));

    // One hook for the process: the drag belongs to the window that holds its source.
    TesselTabWidget::dragActiveHook = [](TesselTabWidget *source, bool active) {
        auto *window = source ? qobject_cast<MainWindow *>(source->window()) : nullptr;
        if (window && !window->m_closing)
            window->paneManager()->onTabDragActive(active);
    };
}

// ---- lazily made controllers

MemoryController *MainWindow::memoryController()
{
    if (!m_memory)
        m_memory = new MemoryController(this, this);
    return m_memory;
}

ExplorerNavController *MainWindow::explorerNav()
{
    if (!m_explorerNav)
        m_explorerNav = new ExplorerNavController(this, this);
    return m_explorerNav;
}

ViewFactory *MainWindow::viewFactory()
{
    if (!m_viewFactory)
        m_viewFactory = new ViewFactory(this);
    return m_viewFactory;
}

NoteCreationController *MainWindow::noteCreation()
{
    if (!m_noteCreation)
        m_noteCreation = new NoteCreationController(this);
    return m_noteCreation;
}

AgentContextCommand *MainWindow::agentContextCommand()
{
    if (!m_agentContext)
        m_agentContext = new AgentContextCommand(this, this);
    return m_agentContext;
}

void MainWindow::generateAgentContextFile()
{
    agentContextCommand()->run();
}

void MainWindow::generateAgentContextFileTo(const QString &path)
{
    agentContextCommand()->generateTo(path);
}

void MainWindow::refreshMcpEntry(const QString &folder)
{
    mcpjson::refresh(folder, companioncli::exePath());
}

PaneManager *MainWindow::paneManager()
{
    if (!m_paneManager)
        m_paneManager = new PaneManager(this, this);
    return m_paneManager;
}

SessionController *MainWindow::session()
{
    if (!m_session)
        m_session = new SessionController(this, this);
    return m_session;
}

Store *MainWindow::store()
{
    return &Store::instance();
}

const WindowActions &MainWindow::windowActions() const
{
    return m_menus->actions;
}

// ---- window events and session end

int MainWindow::snapshotModifiedTabs()
{
    int preserved = 0;
    m_sessionEndCopies.clear();
    for (QTabWidget *tabs : allTabWidgets()) {
        for (int i = 0; i < tabs->count(); ++i) {
            QWidget *page = tabs->widget(i);
            IFileTab *tab = fileTabOf(page);
            if (!tab || !tab->isModified() || tab->filePath().isEmpty() || !isTextPage(page))
                continue;
            const QString path = tab->filePath();
            const QString text = currentText(page);
            bool kept = LocalHistory::instance().record(path, text);
            if (!kept) {
                QString normalised = text;
                normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
                normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
                const LocalHistory::Version newest = LocalHistory::instance().latestSnapshot(path);
                bool ok = false;
                kept = newest.id != 0
                       && LocalHistory::instance().snapshotText(newest.id, &ok) == normalised && ok;
            }
            if (kept) {
                m_sessionEndCopies.insert(page, text);
                ++preserved;
            }
        }
    }
    if (!m_skipPromptsTimer) {
        m_skipPromptsTimer = new QTimer(this);
        m_skipPromptsTimer->setSingleShot(true);
        connect(m_skipPromptsTimer, &QTimer::timeout, this, [this] { m_sessionEndCopies.clear(); });
    }
    m_skipPromptsTimer->start(kSessionEndQuietMs);
    return preserved;
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    m_skipScratchpadPrompt = true;
    QList<QTabWidget *> panes = allTabWidgets();
    for (QTabWidget *tabs : panes) {
        for (int i = 0; i < tabs->count(); ++i) {
            if (!confirmCloseTab(tabs->widget(i))) {
                m_skipScratchpadPrompt = false;
                event->ignore();
                return;
            }
        }
    }
    Store &store = Store::instance();
    store.setValue(QStringLiteral("windowGeometry"),
                   QString::fromLatin1(saveGeometry().toBase64()));
    if (m_mode == Explorer) {
        session()->saveExplorerSession();
    } else {
        session()->saveSession();
        store.setValue(QStringLiteral("lastFolder"), rootPath());
    }
    event->accept();
    emit windowClosed();
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    updateStatusRefreshTimer();
    if (!m_shownOnce) {
        m_shownOnce = true;
        const QString message = statusBar()->currentMessage();
        if (!message.isEmpty())
            statusBar()->showMessage(message, kStatusMs);
    }
}

void MainWindow::hideEvent(QHideEvent *event)
{
    QMainWindow::hideEvent(event);
    updateStatusRefreshTimer();
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::WindowStateChange)
        updateStatusRefreshTimer();
    QMainWindow::changeEvent(event);
}

void MainWindow::updateStatusRefreshTimer()
{
    if (!m_statusRefreshTimer)
        return;
    if (!isVisible() || isMinimized())
        m_statusRefreshTimer->stop();
    else if (!m_statusRefreshTimer->isActive()) {
        m_statusRefreshTimer->start();
        m_status->updateMemory();
    }
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Enter || type == QEvent::Leave) && m_statusHint && watched->isWidgetType())
        showHoverHint(watched, type == QEvent::Enter);

    if (watched == m_navPathField && type == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        m_navStack->setCurrentIndex(0);
        if (!m_closing)
            explorerNav()->refreshNavBar();
        m_fileTree->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (m_mode == Explorer && type == QEvent::MouseButtonPress && !m_closing) {
        const auto button = static_cast<QMouseEvent *>(event)->button();
        if (button == Qt::BackButton) {
            explorerNav()->back();
            return true;
        }
        if (button == Qt::ForwardButton) {
            explorerNav()->forward();
            return true;
        }
    }
    if (watched == m_fileTree && (type == QEvent::KeyPress || type == QEvent::ShortcutOverride)) {
        if (treeKeyEvent(static_cast<QKeyEvent *>(event)))
            return true;
    }
    if ((watched == m_fileTree || watched == m_fileTree->viewport())
        && (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop)) {
        auto *drop = static_cast<QDropEvent *>(event);
        if (TesselTabWidget::isTabDrag(drop->mimeData())) {
            drop->ignore();
            return true;
        }
        if (dropOnTree(drop))
            return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

bool MainWindow::treeKeyEvent(QKeyEvent *key)
{
    const bool press = key->type() == QEvent::KeyPress;
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    if (press && !key->text().isEmpty() && key->text().at(0).isPrint()
        && key->key() != Qt::Key_Space
        && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        m_typeAhead.restart();
    if (press) {
        switch (key->key()) {
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Left:
        case Qt::Key_Up:
        case Qt::Key_Right:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            m_typeAhead.invalidate();
            break;
        default:
            break;
        }
    }
    if (mods != Qt::NoModifier)
        return false;
    if (key->key() == Qt::Key_F2) {
        key->accept();
        if (press)
            m_renameAction->trigger();
        return true;
    }
    if (key->key() == Qt::Key_Space) {
        key->accept();
        if (!press)
            return true;
        if (m_typeAhead.isValid()
            && m_typeAhead.elapsed() < QApplication::keyboardInputInterval()) {
            m_typeAhead.restart();
            return false;
        }
        const QFileInfo info = m_fileTreeController->fileInfoAt(m_fileTree->currentIndex());
        if (info.isFile()) {
            openInTab(info.absoluteFilePath(), true);
            m_fileTree->setFocus(Qt::OtherFocusReason);
        }
        return true;
    }
    return false;
}

void MainWindow::showHoverHint(QObject *watched, bool enter)
{
    if (!enter) {
        m_statusHint->clear();
        return;
    }
    auto *widget = static_cast<QWidget *>(watched);
    QString tip = widget->toolTip();
    if (tip.isEmpty())
        return;
    if (Qt::mightBeRichText(tip)) {
        QTextDocument document;
        document.setHtml(tip);
        tip = document.toPlainText();
    }
    tip = tip.section(QLatin1Char('\n'), 0, 0);
    m_statusHint->setText(
        m_statusHint->fontMetrics().elidedText(tip, Qt::ElideRight, m_statusHint->width()));
}
