#include "window/mainwindow.h"

#include "ai/companion/companioncli.h"
#include "ai/companion/mcpjson.h"
#include "app/config/appconfig.h"
#include "app/config/features.h"
#include "app/files/filekind.h"
#include "app/files/pathutil.h"
#include "app/runtime/askaction.h"
#include "app/runtime/memtrace.h"
#include "app/store/store.h"
#include "editors/code/codeeditor.h"
#include "editors/code/iedittarget.h"
#include "editors/code/itexttarget.h"
#include "editors/code/textsurface.h"
#include "editors/markdown/editor/markdowneditor.h"
#include "diagnostics/notice/crashreports.h"
#include "editors/markdown/mdoutline.h"
#include "editors/markdown/notetab/markdownview.h"
#include "platform/pathcase.h"
#include "platform/shell.h"
#include "window/fileops/explorernavcontroller.h"
#include "window/fileops/memorycontroller.h"
#include "window/fileops/newfiletracker.h"
#include "window/history/localhistory.h"
#include "window/icons/icons.h"
#include "window/icons/tabicons.h"
#include "window/menus/agentcontextcommand.h"
#include "window/menus/mainwindowmenus.h"
#include "window/seams/sidebarpages.h"
#include "window/seams/windowcommands.h"
#include "window/session/sessioncontroller.h"
#include "window/status/statusbarcontroller.h"
#include "window/status/zustatusbar.h"
#include "window/tabs/breadcrumbbar.h"
#include "window/tabs/codehostededitor.h"
#include "window/tabs/edgedropzone.h"
#include "window/tabs/editortab.h"
#include "window/tabs/lazytab.h"
#include "window/tabs/panemanager.h"
#include "window/tabs/tabmruswitcher.h"
#include "window/tabs/tesseltabbar.h"
#include "window/tabs/tesseltabwidget.h"
#include "window/tree/filetreecontroller.h"
#include "window/tree/filetreedelegate.h"
#include "window/tree/flatfilemodel.h"
#include "window/viewapi/ifiletab.h"
#include "window/viewapi/zoomstate.h"
#include "window/views/viewfactory.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QStatusBar>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>

namespace {

constexpr int kTipMs = 12000;
constexpr int kSessionEndQuietMs = 60000;
constexpr int kStatusRefreshMs = 2000;
const char *const kTabPath = "zuTabPath";
const char *const kDiskText = "zuDiskText";
const char *const kDiskTextBase = "zuDiskTextBase";

// The tree's sort: folders first, then the chosen key; hidden names filtered on demand.
class TreeSortProxy : public QSortFilterProxyModel
{
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setHideDotNames(bool hide)
    {
        if (m_hideDots == hide)
            return;
        m_hideDots = hide;
        invalidateFilter();
    }

    // File rows show the icon of their kind; the system's icons only fill in, and a fixed
    // picture stands in where the desktop has no icon theme.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DecorationRole || index.column() != 0)
            return QSortFilterProxyModel::data(index, role);
        auto *fs = qobject_cast<QFileSystemModel *>(sourceModel());
        const QModelIndex source = mapToSource(index);
        if (!fs)
            return QSortFilterProxyModel::data(index, role);
        const bool dir = fs->isDir(source);
        if (!dir) {
            const QIcon kind = icons::forFile(fs->filePath(source));
            if (!kind.isNull())
                return kind;
        }
        const QIcon system = qvariant_cast<QIcon>(fs->data(source, Qt::DecorationRole));
        if (!system.isNull() && !system.availableSizes().isEmpty())
            return system;
        return icons::icon(dir ? QStringLiteral("folder") : QStringLiteral("document-text"));
    }

protected:
    bool filterAcceptsRow(int row, const QModelIndex &parent) const override
    {
        if (!m_hideDots)
            return true;
        const QModelIndex index = sourceModel()->index(row, 0, parent);
        return !index.data().toString().startsWith(QLatin1Char('.'));
    }

    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override
    {
        auto *fs = qobject_cast<QFileSystemModel *>(sourceModel());
        if (fs) {
            const bool leftDir = fs->isDir(left);
            const bool rightDir = fs->isDir(right);
            if (leftDir != rightDir)
                return sortOrder() == Qt::AscendingOrder ? leftDir : rightDir;
            if (left.column() == 1)
                return fs->size(left) < fs->size(right);
            if (left.column() == 3)
                return fs->lastModified(left) < fs->lastModified(right);
        }
        return QString::localeAwareCompare(left.data().toString(), right.data().toString()) < 0;
    }

private:
    bool m_hideDots = true;
};

IFileTab *fileTabOf(QWidget *page)
{
    return dynamic_cast<IFileTab *>(page);
}

CodeEditor *codeEditorOfPage(QWidget *page)
{
    return qobject_cast<CodeEditor *>(EditorTab::codeEditorOf(page));
}

} // namespace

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
    buildEdgeDropZones();
    memtrace::mark("janela: area do editor");

    m_sidebar = buildSidebar(m_mainSplitter);
    memtrace::mark("janela: barra lateral");
    if (m_mode == Explorer) {
        for (int page = 1; page <= 6; ++page)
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
    // The panes outlive this part of the window while the base deletes its children; their
    // tab changes must no longer reach the window's handlers.
    for (QTabWidget *tabs : allTabWidgets())
        tabs->blockSignals(true);
}

void MainWindow::buildTreeModels()
{
    m_fileTreeController = new FileTreeController(this, this);
    m_fsModel = new QFileSystemModel(this);
    m_fsModel->setReadOnly(false);
    auto *proxy = new TreeSortProxy(this);
    proxy->setSourceModel(m_fsModel);
    proxy->setDynamicSortFilter(true);
    m_statusProxy = proxy;
    m_flatModel = new FlatFileModel(this);
    connect(m_flatModel,
            &FlatFileModel::scanFinished,
            m_fileTreeController,
            &FileTreeController::onScanFinished);
    connect(m_flatModel,
            &FlatFileModel::renameFailed,
            m_fileTreeController,
            &FileTreeController::onRenameFailed);
    connect(m_flatModel, &FlatFileModel::fileRenamed, this, &MainWindow::followTreeRename);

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
    m_mainTabs->setUsesScrollButtons(false);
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
        for (int i = 0; i < m_mainTabs->count(); ++i) {
            QAction *entry = tabList->addAction(m_mainTabs->tabText(i));
            entry->setCheckable(true);
            entry->setChecked(i == m_mainTabs->currentIndex());
            QPointer<QWidget> page = m_mainTabs->widget(i);
            connect(entry, &QAction::triggered, this, [this, page] {
                if (page)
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
        {tr("Etiquetas das notas"), QStringLiteral("tags")},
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
        tab->setIcon(icons::icon(pages.at(i).icon));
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
        if (m_mode == Explorer && !page.inExplorerWindow) {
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
    m_navPathField->setClearButtonEnabled(true);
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
    if (!m_sidebar)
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
    QWidget *panel = m_prebuiltPanels.value(page);
    if (!panel || !current || !current->property("zuSidebarPlaceholder").isValid())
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
    m_viewModeButton->setVisible(page == 0);
    m_refreshButton->setVisible(page == 0);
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

// ---- the workspace

QString MainWindow::rootPath() const
{
    return m_fsModel ? m_fsModel->rootPath() : QString();
}

QString MainWindow::workspaceRoot() const
{
    return rootPath();
}

// The model's root. The session controller calls it first when it points the window at a
// folder; the explorer navigation calls it alone, so the root row and title follow here.
void MainWindow::setTreeRoot(const QString &folder)
{
    const QString absolute = folder.isEmpty() ? QString() : pathutil::cleanAbsolute(folder);
    m_rootPath = absolute;
    m_loadedFolders.clear();
    m_fsModel->setRootPath(absolute);
    m_fsModel->setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    m_fileTreeController->applyViewMode();
    if (!m_closing)
        explorerNav()->refreshRootRow();
    updateTitle();
}

void MainWindow::setCurrentRoot(const QString &folder)
{
    m_rootPath = folder.isEmpty() ? QString() : pathutil::cleanAbsolute(folder);
}

void MainWindow::setTreeDelegateRoot(const QString &text)
{
    if (m_treeDelegate)
        m_treeDelegate->setBadgeRoot(text);
}

void MainWindow::refreshExplorerNav()
{
    if (m_closing)
        return;
    explorerNav()->refreshRootRow();
    explorerNav()->refreshNavBar();
}

bool MainWindow::switchWorkspace(const QString &folder)
{
    const QString target = pathutil::cleanAbsolute(folder);
    if (target.isEmpty())
        return true;
    // The explorer window keeps its loose files and no folder session: it only moves.
    if (m_mode == Explorer) {
        explorerNav()->navigateTo(target);
        return true;
    }
    return session()->openWorkspace(target);
}

void MainWindow::addRecentFile(const QString &path)
{
    if (path.isEmpty())
        return;
    session()->addRecentFile(path);
}

void MainWindow::rebuildRecentFilesMenu()
{
    session()->rebuildRecentFilesMenu();
}

void MainWindow::rebuildRecentWorkspacesMenu()
{
    session()->rebuildRecentFoldersMenu();
}

QMenu *MainWindow::recentFilesMenu()
{
    return m_recentFilesMenu;
}

QMenu *MainWindow::recentFoldersMenu()
{
    return m_recentFoldersMenu;
}

void MainWindow::setRecentMenus(QMenu *files, QMenu *folders)
{
    m_recentFilesMenu = files;
    m_recentFoldersMenu = folders;
    session()->rebuildRecentFilesMenu();
    session()->rebuildRecentFoldersMenu();
}

bool MainWindow::anyExplorerWindowOpen()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *window = qobject_cast<MainWindow *>(widget);
        if (window && window->isExplorer())
            return true;
    }
    return false;
}

// The file tree's settings changed: the folder's session keeps them at once. The explorer
// window writes its own session only when it closes.
void MainWindow::saveSession()
{
    if (m_mode == Explorer || !m_constructed || m_closing)
        return;
    session()->saveSession();
}

void MainWindow::exportWorkspaceZip()
{
    session()->exportWorkspaceCopy();
}

void MainWindow::moveWorkspaceFolder()
{
    session()->moveWorkspaceFolder();
}

FileTreeState MainWindow::fileTreeState() const
{
    FileTreeState state;
    state.viewMode = m_fileTreeController->mode();
    state.showHidden = m_fileTreeController->showHidden();
    state.sortKey = m_fileTreeController->sortKey();
    state.sortDescending = m_fileTreeController->sortDescending();
    QJsonObject stored;
    m_fileTreeController->writeSession(stored);
    const QJsonObject colours = stored.value(QStringLiteral("fileColors")).toObject();
    for (auto it = colours.constBegin(); it != colours.constEnd(); ++it)
        state.fileColors.insert(it.key(), QColor(it.value().toString()));
    return state;
}

void MainWindow::setFileTreeState(const FileTreeState &state)
{
    m_fileTreeController->restoreState(
        state.viewMode, state.showHidden, state.fileColors, state.sortKey, state.sortDescending);
}

void MainWindow::applyTreeState()
{
    m_fileTreeController->applyHiddenFilter();
    setProxySort(m_fileTreeController->sortKey(), m_fileTreeController->sortDescending());
    m_fileTreeController->syncControls();
    m_fileTreeController->refreshView();
    m_fileTreeController->rebuildTabColors();
}

bool MainWindow::terminalFeatureEnabled() const
{
    return features::isEnabled(Feature::Terminal);
}

bool MainWindow::aiChatFeatureEnabled() const
{
    return AppConfig::instance().featureVaultChat;
}

bool MainWindow::isEnabledForPath(const QString &path) const
{
    return features::isEnabledByName(path);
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

NewFileTracker *MainWindow::newFiles()
{
    if (!m_newFiles)
        m_newFiles = new NewFileTracker(this);
    return m_newFiles;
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

// ---- opening paths

// The road of a path to a tab: the path is cleaned, looked up among the open tabs, classified,
// handed to the view factory (or to the preview tab of plain text) and placed in a pane.
void MainWindow::openInTab(const QString &rawPath, bool preview)
{
    if (rawPath == QLatin1String("orvelle://chat"))
        return; // the assistant's chat tab arrives with the AI subsystems
    if (rawPath.startsWith(QLatin1String("orvelle://dbobject?")))
        return; // database objects arrive with the database subsystems
    // A file of an older format opens under its current name.
    const QString path = filekind::upgradeLegacyFile(pathutil::cleanTarget(rawPath));
    addRecentFile(path);

    // Already open: the same file, by the platform's case rule, never gets a second tab.
    if (QWidget *page = activateTabWhere(
            [this, &path](QWidget *p) { return pathutil::samePath(tabDocumentPath(p), path); })) {
        if (!preview) {
            if (QTabWidget *tabs = paneOf(page)) {
                if (TesselTabBar *bar = TesselTabWidget::barOf(tabs))
                    bar->setPreview(tabs->indexOf(page), false);
            }
        }
        return;
    }

    TesselTabWidget *target = nullptr;
    if (m_activePane && m_activePane != m_mainTabs && m_activePane->count() == 0
        && editorPanes().contains(m_activePane.data()))
        target = m_activePane;

    const filekind::Kind kind = filekind::classify(path);
    if (!target && preview && kind.plainText && reusePreviewTab(path, kind))
        return;

    QWidget *view = viewFactory()->create(path);
    if (!view) {
        showStatus(tr("Falha ao abrir: %1").arg(path), kStatusMs);
        return;
    }
    addViewTab(view, path, target ? target : m_mainTabs, kind.textLike, preview);
    announceOpenedPath(path);
    showOpeningTip(kind);
}

void MainWindow::addViewTab(
    QWidget *view, const QString &path, TesselTabWidget *tabs, bool textLike, bool preview)
{
    const int index = tabs->addTab(view, QFileInfo(path).fileName());
    tabs->setTabPath(index, path);
    view->setProperty(kTabPath, path);
    TesselTabBar *bar = TesselTabWidget::barOf(tabs);
    // Only a text tab of the main pane can be the reusable preview tab.
    if (textLike && tabs == m_mainTabs && bar)
        bar->setPreview(index, preview);
    const QColor colour = m_fileTreeController->fileColor(path);
    if (colour.isValid() && bar)
        bar->setTabColor(index, colour);
    tabs->setCurrentIndex(index);
    if (m_activePane != tabs) {
        m_activePane = tabs;
        updateActionStates();
        refreshStatusForTab();
    }
}

void MainWindow::showOpeningTip(const filekind::Kind &kind)
{
    if (kind.markdown) {
        showTipOnce(QStringLiteral("markdownAi"),
                    tr("Dica: selecione um trecho e tecle Ctrl+K para pedir à IA; Ctrl+Alt+G abre "
                       "o grafo de conexões."));
    } else if (kind.textLike && kind.runnable) {
        showTipOnce(QStringLiteral("codeRun"),
                    tr("Dica: tecle F5 para executar este arquivo no terminal."));
    }
}

bool MainWindow::reusePreviewTab(const QString &path, const filekind::Kind &kind)
{
    TesselTabBar *bar = TesselTabWidget::barOf(m_mainTabs);
    const int index = bar ? bar->previewIndex() : -1;
    if (index < 0)
        return false;
    QWidget *page = m_mainTabs->widget(index);
    CodeEditor *editor = codeEditorOfPage(page);
    if (!editor)
        return false;
    // Never throw away unsaved edits of the preview tab.
    if (editor->isModified())
        return false;
    const QString oldPath = editor->filePath();
    // A file that cannot be read goes the way of a new tab, which says so.
    if (!editor->loadFile(path))
        return false;
    if (!pathutil::samePath(oldPath, path)) {
        onTabClosed(oldPath);
        trackOpenedPath(path);
    }
    if (auto *tab = qobject_cast<EditorTab *>(page))
        tab->refreshBreadcrumbs();
    m_mainTabs->setTabText(index, editor->displayName());
    m_mainTabs->setTabPath(index, path);
    page->setProperty(kTabPath, path);
    bar->setTabColor(index, m_fileTreeController->fileColor(path));
    m_mainTabs->setCurrentIndex(index);
    if (m_activePane != m_mainTabs) {
        m_activePane = m_mainTabs;
        updateActionStates();
        refreshStatusForTab();
    }
    updateTitle();
    announceOpenedPath(path);
    showOpeningTip(kind);
    return true;
}

QWidget *MainWindow::createViewFor(const QString &path)
{
    return viewFactory()->create(path);
}

bool MainWindow::activatePage(QWidget *page)
{
    return page && activateTabWhere([page](QWidget *p) { return p == page; });
}

QWidget *MainWindow::activateTabWhere(const std::function<bool(QWidget *)> &predicate)
{
    for (QTabWidget *tabs : allTabWidgets()) {
        for (int i = 0; i < tabs->count(); ++i) {
            QWidget *page = tabs->widget(i);
            if (!predicate(page))
                continue;
            tabs->setCurrentIndex(i);
            if (auto *pane = qobject_cast<TesselTabWidget *>(tabs); pane && pane != m_activePane) {
                m_activePane = pane;
                updateActionStates();
                refreshStatusForTab();
            }
            return page;
        }
    }
    return nullptr;
}

void MainWindow::announceOpenedPath(const QString &path)
{
    m_lastOpenedPath = path;
    QString message = QDir::toNativeSeparators(path);
    if (isVisible()) {
        const int free = std::max(40, statusBar()->width() - 200);
        message = statusBar()->fontMetrics().elidedText(message, Qt::ElideMiddle, free);
    }
    m_lastOpenMessage = message;
    m_statusMessagePath = path;
    m_statusMessageText = message;
    statusBar()->showMessage(message, kStatusMs);
}

void MainWindow::showTipOnce(const QString &name, const QString &text)
{
    const QString key = QStringLiteral("hint:") + name;
    Store &store = Store::instance();
    if (store.value(key).toBool())
        return;
    store.setValue(key, true);
    statusBar()->showMessage(text, kTipMs);
}

void MainWindow::trackOpenedPath(const QString &path)
{
    memoryController()->watch(path);
}

void MainWindow::previewFromTree(const QModelIndex &index)
{
    if (QApplication::keyboardModifiers() & (Qt::ControlModifier | Qt::ShiftModifier))
        return;
    const QFileInfo info = m_fileTreeController->fileInfoAt(index);
    if (info.isFile())
        openInTab(info.absoluteFilePath(), true);
}

void MainWindow::pinFromTree(const QModelIndex &index)
{
    const QFileInfo info = m_fileTreeController->fileInfoAt(index);
    if (info.isDir()) {
        if (features::isEnabledBundle(info.absoluteFilePath())) {
            openPinned(info.absoluteFilePath());
        } else if (m_mode == Explorer) {
            if (!m_closing)
                explorerNav()->navigateTo(info.absoluteFilePath());
        } else {
            const QString note = info.absoluteFilePath() + QStringLiteral("/index.md");
            if (QFileInfo::exists(note))
                openInTab(note, false);
        }
        return;
    }
    if (info.isFile())
        openPinned(info.absoluteFilePath());
}

void MainWindow::openPinned(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        if (features::isEnabledBundle(path))
            openInTab(path, false);
        return;
    }
    if (filekind::isAudioSuffix(info.suffix())) {
        emit openAudioRequested(path);
        return;
    }
    openInTab(path, false);
}

void MainWindow::openPathsPinned(const QStringList &paths)
{
    if (paths.isEmpty())
        return;
    if (paths.size() > 10
        && askaction::ask(this,
                          tr("Abrir"),
                          tr("Abrir %n item(ns) em abas?", nullptr, int(paths.size())),
                          tr("Abrir"),
                          askaction::Ordinary,
                          QMessageBox::Question)
               != QMessageBox::Yes)
        return;
    for (const QString &path : paths)
        openPinned(path);
}

void MainWindow::openPath(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        showStatus(tr("Caminho não encontrado: %1").arg(path), kStatusMs);
        return;
    }
    const QString absolute = pathutil::cleanAbsolute(path);
    if (info.isDir()) {
        if (features::isEnabledBundle(absolute))
            openInTab(absolute, false);
        else
            switchWorkspace(absolute);
        return;
    }
    // Only a file outside the window's folder moves the window; a file in a subfolder of
    // the workspace opens where it is. The explorer window holds loose files anywhere.
    const QString root = rootPath();
    if (m_mode != Explorer && (root.isEmpty() || !pathutil::isSameOrInside(absolute, root))) {
        if (!switchWorkspace(info.absolutePath()))
            return;
    }
    openInTab(absolute, false);
}

void MainWindow::openFile(const QString &path)
{
    openPath(path);
}

void MainWindow::openFileAt(const QString &path, int line)
{
    openPath(path);
    moveCaretTo(line, 1);
}

void MainWindow::openFileAtLine(const QString &path, int line, int column)
{
    openInTab(path, false);
    moveCaretTo(line, column);
}

void MainWindow::moveCaretTo(int line, int column)
{
    if (line < 1)
        return;
    QWidget *page = currentPageLoaded();
    if (CodeEditor *editor = codeEditorOfPage(page)) {
        editor->goToLineColumn(line - 1, std::max(column - 1, 0));
        CodeHostedEditor::of(editor)->ensureLineVisible(line - 1);
        editor->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (auto *note = qobject_cast<MarkdownView *>(page)) {
        if (TextSurface *surface = note->textSurface())
            surface->goToLine(line - 1);
        note->focusEditor();
    }
}

void MainWindow::revealFolder(const QString &folder)
{
    if (!folder.isEmpty())
        m_fileTreeController->revealPath(folder);
}

void MainWindow::openFile()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Abrir arquivo"), rootPath());
    if (!path.isEmpty())
        openInTab(path, false);
}

void MainWindow::openLargeFile()
{
    const QString path = QFileDialog::getOpenFileName(this, tr("Abrir no editor leve"), rootPath());
    if (!path.isEmpty())
        openAsText(path);
}

void MainWindow::openFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(
        this, tr("Abrir pasta"), rootPath(), QFileDialog::ShowDirsOnly);
    if (!folder.isEmpty())
        switchWorkspace(folder);
}

void MainWindow::openAsText(const QString &path)
{
    auto *editor = new CodeEditor(m_mainTabs);
    editor->setWorkspaceRoot(rootPath());
    if (!editor->loadFile(path)) {
        delete editor;
        showStatus(tr("Falha ao abrir: %1").arg(path), kStatusMs);
        return;
    }
    connect(editor, &CodeEditor::modificationChanged, this, &MainWindow::refreshTabModified);
    trackOpenedPath(path);
    EditorTab *tab = makeEditorTab(editor);
    const int index = m_mainTabs->addTab(tab, QFileInfo(path).fileName());
    m_mainTabs->setTabPath(index, path);
    tab->setProperty(kTabPath, path);
    m_mainTabs->setCurrentIndex(index);
}

void MainWindow::openExternally(const QString &path)
{
    QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

void MainWindow::revealInExplorer(const QString &path)
{
    shell::revealInExplorer(path);
}

void MainWindow::runExecutable(const QString &path, bool asAdmin)
{
    Q_UNUSED(asAdmin);
    if (!QProcess::startDetached(path, {}, QFileInfo(path).absolutePath()))
        showStatus(tr("Falha ao executar: %1").arg(path), kStatusMs);
}

void MainWindow::newFile()
{
    createNumberedFile(tr("Novo"), QStringLiteral(".txt"), QByteArray());
}

void MainWindow::newNote()
{
    createNumberedFile(tr("Nota"), QStringLiteral(".md"), QByteArray());
}

void MainWindow::fillExportNoteMenu(QMenu *menu)
{
    // The entries act on the note current when one is triggered.
    const QPointer<MainWindow> self(this);
    MarkdownView::populateExportMenu(
        menu, [self]() -> MarkdownView * { return self ? self->currentMarkdownView() : nullptr; });
}

void MainWindow::newCodeFile(const QString &suffix)
{
    QString clean = suffix.trimmed();
    while (clean.startsWith(QLatin1Char('.')))
        clean.remove(0, 1);
    // Only a plain extension: anything with a separator would leave the target folder.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_+-]{1,16}$"));
    if (!plain.match(clean).hasMatch()) {
        showStatus(tr("Extensão inválida: %1").arg(suffix), kStatusMs);
        return;
    }
    createNumberedFile(tr("Novo"), QLatin1Char('.') + clean, QByteArray());
}

void MainWindow::createNumberedFile(const QString &base,
                                    const QString &suffix,
                                    const QByteArray &bytes)
{
    QString folder = m_fileTreeController->targetFolder();
    if (folder.isEmpty())
        folder = rootPath();
    QString path;
    for (int n = 1; n <= 9999; ++n) {
        const QString number
            = n < 100 ? QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')) : QString::number(n);
        const QString candidate
            = folder + QStringLiteral("/") + base + QLatin1Char(' ') + number + suffix;
        if (!QFileInfo::exists(candidate)) {
            path = candidate;
            break;
        }
    }
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::NewOnly | QIODevice::WriteOnly)
        || file.write(bytes) != bytes.size()) {
        showStatus(tr("Falha ao criar arquivo: %1").arg(path), kStatusMs);
        return;
    }
    file.close();
    trackNewFile(path, bytes);
    openInTab(path, false);
    m_fileTreeController->revealPath(path);
}

// A note asked for by a board or a Base opens in the second pane, next to its asker.
void MainWindow::openNoteBeside(const QString &path)
{
    if (!filekind::isMarkdownFile(path)) {
        openInTab(path, false);
        return;
    }
    addRecentFile(path);
    TesselTabWidget *pane = paneManager()->secondPane();
    for (int i = 0; i < pane->count(); ++i) {
        if (pathutil::samePath(tabDocumentPath(pane->widget(i)), path)) {
            pane->setCurrentIndex(i);
            return;
        }
    }
    TesselTabBar *bar = TesselTabWidget::barOf(pane);
    const int preview = bar ? bar->previewIndex() : -1;
    if (auto *note = qobject_cast<MarkdownView *>(preview >= 0 ? pane->widget(preview) : nullptr)) {
        const QString old = note->filePath();
        if (pathutil::samePath(old, path)) {
            pane->setCurrentIndex(preview);
            announceOpenedPath(path);
            return;
        }
        if (!note->isModified() && note->load(path)) {
            onTabClosed(old);
            trackOpenedPath(path);
            pane->setTabText(preview, note->title());
            pane->setTabPath(preview, path);
            pane->setCurrentIndex(preview);
            announceOpenedPath(path);
            return;
        }
    }
    QWidget *view = createViewFor(path);
    if (!view) {
        showStatus(tr("Falha ao abrir: %1").arg(path), kStatusMs);
        return;
    }
    const int index = pane->addTab(view, QFileInfo(path).fileName());
    pane->setTabPath(index, path);
    pane->setCurrentIndex(index);
    activatePane(pane);
    announceOpenedPath(path);
}

void MainWindow::showCommandPalette() {}
void MainWindow::showHelpTopics() {}
void MainWindow::showContextHelp() {}
void MainWindow::showShortcuts() {}
void MainWindow::openAiSettings() {}
void MainWindow::showHelpTopic(const QString &topic)
{
    Q_UNUSED(topic);
}

void MainWindow::showAbout()
{
    QMessageBox::about(
        this, tr("Sobre o %1").arg(QStringLiteral("Orvelle")), QStringLiteral("Orvelle"));
}

void MainWindow::openDiff(const QString &leftText,
                          const QString &leftLabel,
                          const QString &rightText,
                          const QString &rightLabel,
                          const QString &languagePath)
{
    // A side-by-side pair of read-only editors until the diff view exists.
    auto *splitter = new QSplitter(Qt::Horizontal, m_mainTabs);
    for (const QString &text : {leftText, rightText}) {
        auto *editor = new CodeEditor(splitter);
        editor->setReadOnlyText(text, QString());
        if (!languagePath.isEmpty())
            editor->setFilePath(languagePath);
        splitter->addWidget(editor);
    }
    const int index
        = m_mainTabs->addTab(splitter, QStringLiteral("%1 ↔ %2").arg(leftLabel, rightLabel));
    m_mainTabs->setCurrentIndex(index);
}

void MainWindow::openDiff(const QString &leftText,
                          const QString &leftLabel,
                          const QString &rightText,
                          const QString &rightLabel)
{
    openDiff(leftText, leftLabel, rightText, rightLabel, QString());
}

// ---- tabs and panes

QTabWidget *MainWindow::activeTabWidget() const
{
    return m_activePane ? static_cast<QTabWidget *>(m_activePane.data()) : m_mainTabs;
}

void MainWindow::activatePane(QObject *pane)
{
    auto *tabs = qobject_cast<TesselTabWidget *>(pane);
    if (!tabs || tabs == m_activePane)
        return;
    m_activePane = tabs;
    updateActionStates();
    refreshStatusForTab();
}

TesselTabWidget *MainWindow::activePane()
{
    return m_activePane;
}

void MainWindow::setActivePane(TesselTabWidget *pane)
{
    m_activePane = pane;
}

int MainWindow::sideBarWidth() const
{
    return m_sidebar && m_sidebar->isVisible() ? m_sidebar->width() : 0;
}

void MainWindow::watchPaneTabs(TesselTabWidget *pane)
{
    if (!m_tabSwitcher) {
        m_tabSwitcher = new TabMruSwitcher(
            this, [this]() -> QTabWidget * { return m_closing ? nullptr : activeTabWidget(); });
    }
    m_tabSwitcher->watch(pane);
}

void MainWindow::connectTabBar(TesselTabWidget *pane)
{
    if (TesselTabBar *bar = TesselTabWidget::barOf(pane))
        connect(bar, &TesselTabBar::tabDoubleClicked, this, [this] { setZenMode(!m_zenMode); });
}

void MainWindow::wirePane(TesselTabWidget *pane)
{
    paneManager()->wirePane(pane);
}

QList<QTabWidget *> MainWindow::bottomPanes() const
{
    QList<QTabWidget *> out;
    for (TesselTabWidget *pane : PaneManager::panesOf(m_terminalArea))
        out << pane;
    return out;
}

// The bottom panel: a row of panes under the grid. The terminal controller puts its
// terminals there; tabs can be moved into it like into any pane.
TesselTabWidget *MainWindow::showTerminalArea()
{
    if (!m_terminalArea) {
        m_terminalArea = new QSplitter(Qt::Horizontal, m_editorSplitter);
        m_terminalArea->setObjectName(QStringLiteral("terminalArea"));
        m_terminalArea->hide();
        m_editorSplitter->addWidget(m_terminalArea);
        m_editorSplitter->setStretchFactor(m_editorSplitter->indexOf(m_terminalArea), 0);
        m_terminalTabs = new TesselTabWidget;
        m_terminalTabs->setObjectName(QStringLiteral("terminalTabs"));
        watchPaneTabs(m_terminalTabs);
        m_terminalTabs->setTabsClosable(true);
        m_terminalTabs->setMovable(true);
        m_terminalTabs->setDocumentMode(true);
        m_terminalTabs->setUsesScrollButtons(false);
        m_terminalTabs->tabBar()->setDrawBase(false);
        TesselTabWidget *bottom = m_terminalTabs;
        connect(bottom, &QTabWidget::tabCloseRequested, this, [this, bottom](int index) {
            closeTabAt(bottom, index);
        });
        wirePane(m_terminalTabs);
        connectTabBar(m_terminalTabs);
        m_terminalArea->addWidget(m_terminalTabs);
    }
    if (m_terminalArea->isHidden()) {
        // The panel takes 30% of the height; the rows above share the rest as they were.
        QList<int> sizes = m_editorSplitter->sizes();
        const int at = m_editorSplitter->indexOf(m_terminalArea);
        int total = 0;
        for (int i = 0; i < sizes.size(); ++i)
            total += i == at ? 0 : sizes.at(i);
        m_terminalArea->show();
        if (total > 0 && at >= 0) {
            const int panel = total * 3 / 10;
            for (int i = 0; i < sizes.size(); ++i) {
                if (i != at)
                    sizes[i] = int(qint64(sizes.at(i)) * (total - panel) / total);
            }
            sizes[at] = panel;
            m_editorSplitter->setSizes(sizes);
        }
    }
    return m_terminalTabs;
}

void MainWindow::splitRight()
{
    paneManager()->splitRight();
}

void MainWindow::splitDown()
{
    paneManager()->splitDown();
}

void MainWindow::unsplit()
{
    paneManager()->unsplit();
}

QWidget *MainWindow::currentTabPage() const
{
    QTabWidget *tabs = activeTabWidget();
    return tabs ? tabs->currentWidget() : nullptr;
}

QWidget *MainWindow::currentPageLoaded()
{
    QTabWidget *tabs = activeTabWidget();
    if (!tabs)
        return nullptr;
    const int index = tabs->currentIndex();
    if (index >= 0 && qobject_cast<LazyTab *>(tabs->widget(index))) {
        materializeLazyTab(tabs, index);
        if (tabs == m_mainTabs)
            finishTabActivation(index);
    }
    return tabs->currentWidget();
}

CodeEditor *MainWindow::currentCodeEditor() const
{
    return codeEditorOfPage(currentTabPage());
}

MarkdownView *MainWindow::currentMarkdownView() const
{
    return qobject_cast<MarkdownView *>(currentTabPage());
}

QString MainWindow::currentFilePath() const
{
    IFileTab *tab = fileTabOf(currentTabPage());
    return tab ? tab->filePath() : QString();
}

QList<QTabWidget *> MainWindow::allTabWidgets()
{
    QList<QTabWidget *> out;
    if (!m_editorSplitter)
        return m_mainTabs ? QList<QTabWidget *>{m_mainTabs} : out;
    std::function<void(QWidget *)> walk = [&](QWidget *widget) {
        if (auto *tabs = qobject_cast<TesselTabWidget *>(widget)) {
            out << tabs;
            return;
        }
        if (auto *splitter = qobject_cast<QSplitter *>(widget)) {
            for (int i = 0; i < splitter->count(); ++i)
                walk(splitter->widget(i));
        }
    };
    walk(m_editorSplitter);
    if (!out.contains(m_mainTabs))
        out.prepend(m_mainTabs);
    return out;
}

QList<QTabWidget *> MainWindow::editorPanes() const
{
    QList<QTabWidget *> panes = const_cast<MainWindow *>(this)->allTabWidgets();
    for (QTabWidget *bottom : bottomPanes())
        panes.removeAll(bottom);
    return panes;
}

QTabWidget *MainWindow::paneOf(QWidget *view) const
{
    if (!view)
        return nullptr;
    for (QTabWidget *tabs : const_cast<MainWindow *>(this)->allTabWidgets()) {
        if (tabs->indexOf(view) >= 0)
            return tabs;
    }
    return nullptr;
}

QString MainWindow::tabDocumentPath(QWidget *page) const
{
    IFileTab *tab = fileTabOf(page);
    if (!tab)
        return {};
    const QString document = tab->documentPath();
    const QString file = tab->filePath();
    if (!document.isEmpty() && document != file)
        return document;
    return tab->hasFile() ? file : QString();
}

QString MainWindow::tabDocumentPath(QWidget *page)
{
    return std::as_const(*this).tabDocumentPath(page);
}

QTabWidget *MainWindow::paneOf(QWidget *page)
{
    return std::as_const(*this).paneOf(page);
}

QWidget *MainWindow::tabForPath(const QString &path)
{
    return m_memory ? m_memory->findOpenTab(path) : nullptr;
}

bool MainWindow::isPathOpenElsewhere(const QString &path, QWidget *except)
{
    for (QTabWidget *tabs : allTabWidgets()) {
        for (int i = 0; i < tabs->count(); ++i) {
            QWidget *page = tabs->widget(i);
            if (page != except && pathutil::samePath(tabDocumentPath(page), path))
                return true;
        }
    }
    return false;
}

EditorTab *MainWindow::makeEditorTab(CodeEditor *editor)
{
    auto *tab = new EditorTab(CodeHostedEditor::of(editor), m_mainTabs);
    connect(tab, &EditorTab::folderSegmentClicked, this, [this](const QString &path) {
        if (!path.isEmpty() && QFileInfo(path).isDir())
            m_fileTreeController->revealPath(path);
    });
    return tab;
}

CodeEditor *MainWindow::codeEditorAt(int index) const
{
    return codeEditorOfPage(m_mainTabs->widget(index));
}

int MainWindow::addLazyTab(const QString &path)
{
    return paneManager()->addLazyTab(m_mainTabs, path);
}

void MainWindow::materializeLazyTab(int index)
{
    materializeLazyTab(m_mainTabs, index);
}

void MainWindow::materializeLazyTab(QTabWidget *tabs, int index)
{
    if (!tabs)
        return;
    auto *lazy = qobject_cast<LazyTab *>(tabs->widget(index));
    if (!lazy)
        return;
    const QString path = filekind::upgradeLegacyFile(lazy->filePath());
    QWidget *view = createViewFor(path);
    if (!view) {
        showStatus(tr("Falha ao abrir: %1").arg(path), kStatusMs);
        return;
    }
    TesselTabBar *bar = TesselTabWidget::barOf(tabs);
    auto *tessel = qobject_cast<TesselTabWidget *>(tabs);
    const QString text = tabs->tabText(index);
    const QString tip = tabs->tabToolTip(index);
    const bool preview = bar && bar->isPreview(index);
    const bool pinned = bar && bar->isPinned(index);
    const QColor colour = bar ? bar->tabColor(index) : QColor();
    const QJsonObject state = lazy->fileTabViewState();

    m_lazySwap = true;
    const bool blocked = tabs->blockSignals(true);
    tabs->removeTab(index);
    tabs->insertTab(index, view, text);
    if (tessel)
        tessel->setTabPath(index, path, tip == QDir::toNativeSeparators(path) ? QString() : tip);
    view->setProperty(kTabPath, path);
    if (bar) {
        bar->setPreview(index, preview);
        bar->setPinned(index, pinned);
        bar->setTabColor(index, colour);
    }
    tabs->setCurrentIndex(index);
    tabs->blockSignals(blocked);
    m_lazySwap = false;

    if (!state.isEmpty()) {
        if (IFileTab *tab = fileTabOf(view))
            tab->fileTabApplyViewState(state);
    }
    memoryController()->forgetView(lazy);
    lazy->deleteLater();
}

void MainWindow::onCurrentTabChanged(int index)
{
    if (m_lazySwap)
        return;
    memoryController()->onCurrentTabChanged(m_mainTabs->widget(index));
    if (index < 0) {
        finishTabActivation(index);
        return;
    }
    if (qobject_cast<LazyTab *>(m_mainTabs->widget(index))) {
        queueLazyRealise(m_mainTabs, index);
        return;
    }
    finishTabActivation(index);
}

// Builds the view of a lazy tab one event-loop turn later, and only when the tab is still
// current then: a burst of tab changes builds one view.
void MainWindow::queueLazyRealise(QTabWidget *tabs, int index)
{
    QPointer<MainWindow> self(this);
    QPointer<QTabWidget> pane(tabs);
    QTimer::singleShot(0, this, [self, pane, index] {
        if (!self || !pane || self->m_closing || index >= pane->count()
            || pane->currentIndex() != index || !qobject_cast<LazyTab *>(pane->widget(index)))
            return;
        self->materializeLazyTab(pane, index);
        if (pane == self->m_mainTabs)
            self->finishTabActivation(index);
        self->updateActionStates();
        self->refreshStatusForTab();
        self->updateTitle();
        self->refreshScrollSync();
    });
}

void MainWindow::onPaneCurrentChanged(QTabWidget *pane, int index)
{
    if (m_lazySwap || m_closing || !pane || index < 0)
        return;
    if (qobject_cast<LazyTab *>(pane->widget(index)))
        queueLazyRealise(pane, index);
}

void MainWindow::noteCurrentView(QWidget *page)
{
    memoryController()->setCurrentView(page);
}

void MainWindow::forgetIdleTracking(QWidget *page)
{
    memoryController()->forgetView(page);
}

void MainWindow::refreshTreeOpenMarks()
{
    m_fileTreeController->rebuildTabColors();
}

void MainWindow::finishTabActivation(int index)
{
    QWidget *page = index >= 0 && index < m_mainTabs->count() ? m_mainTabs->widget(index) : nullptr;
    memoryController()->onTabActivated(page);
}

void MainWindow::onFocusChanged(QWidget *old, QWidget *now)
{
    Q_UNUSED(old);
    if (m_closing || !now)
        return;
    for (QWidget *walk = now; walk; walk = walk->parentWidget()) {
        auto *tabs = qobject_cast<TesselTabWidget *>(walk);
        if (!tabs)
            continue;
        auto *splitter = qobject_cast<QSplitter *>(tabs->parentWidget());
        if (splitter && splitter->parentWidget() == m_editorSplitter)
            activatePane(tabs);
        return;
    }
}

void MainWindow::closeMainTab(int index)
{
    closeTabAt(m_mainTabs, index);
}

bool MainWindow::closeTab(int index)
{
    return closeTabAt(m_mainTabs, index);
}

void MainWindow::followTreeRename(const QString &oldPath, const QString &newPath)
{
    if (m_closing)
        return;
    for (QTabWidget *tabs : allTabWidgets()) {
        for (int i = 0; i < tabs->count(); ++i) {
            QWidget *page = tabs->widget(i);
            IFileTab *tab = fileTabOf(page);
            if (!tab || !pathutil::samePath(tab->filePath(), oldPath) || !tab->setFilePath(newPath))
                continue;
            if (auto *tessel = qobject_cast<TesselTabWidget *>(tabs))
                tessel->setTabPath(i, newPath);
            page->setProperty(kTabPath, newPath);
            tabs->setTabText(i, tab->title());
            memoryController()->forgetPath(oldPath);
            memoryController()->watch(newPath);
        }
    }
    updateTitle();
}

void MainWindow::followCurrentTabInExplorer()
{
    if (!m_closing)
        explorerNav()->followCurrentTab();
}

// ---- the current tab: title, action states and status

QString MainWindow::workspaceSpaceName() const
{
    if (m_mode == Explorer)
        return QCoreApplication::translate("QObject", "Arquivos avulsos");
    const QString root = rootPath();
    return root.isEmpty() ? QString() : QFileInfo(root).fileName();
}

void MainWindow::updateTitle()
{
    QString file;
    QString path;
    if (QWidget *page = m_mainTabs ? m_mainTabs->currentWidget() : nullptr) {
        if (IFileTab *tab = fileTabOf(page)) {
            file = tab->title();
            path = tab->filePath();
        } else {
            file = m_mainTabs->tabText(m_mainTabs->currentIndex()).remove(QStringLiteral(" •"));
        }
    }
    QString title = formatTitle(AppConfig::instance().windowTitleFormat,
                                workspaceSpaceName(),
                                file,
                                path,
                                QStringLiteral("Orvelle"));
    if (Store::instance().isReadOnly())
        title += tr(" — somente leitura");
    setWindowTitle(title);
}

QString MainWindow::formatTitle(const QString &format,
                                const QString &space,
                                const QString &file,
                                const QString &path,
                                const QString &product)
{
    static const QString separators = QStringLiteral(" \t-\u2014\u2013\u00b7|:");
    auto isSeparator = [](QChar c) {
        return c.isSpace() || separators.contains(c);
    };
    QString text = format.trimmed().isEmpty()
                       ? QCoreApplication::translate("titlefmt", "[ {espaço} ] {arquivo} — ")
                       : format;
    QString separator = QStringLiteral(" ");
    int cut = int(text.size());
    while (cut > 0 && isSeparator(text.at(cut - 1)))
        --cut;
    if (cut < text.size()) {
        separator = text.mid(cut);
        text.truncate(cut);
    }
    const auto replace = [&text](const QStringList &names, const QString &value) {
        for (const QString &name : names)
            text.replace(name, value, Qt::CaseInsensitive);
    };
    replace({QStringLiteral("{espaço}"), QStringLiteral("{espaco}"), QStringLiteral("{workspace}")},
            space);
    replace({QStringLiteral("{arquivo}"), QStringLiteral("{file}")}, file);
    replace({QStringLiteral("{caminho}"), QStringLiteral("{path}")}, path);
    static const QRegularExpression emptyPairs(QStringLiteral("\\[\\s*\\]|\\(\\s*\\)"));
    text.remove(emptyPairs);
    text = text.simplified();
    int start = 0;
    while (start < text.size() && isSeparator(text.at(start)))
        ++start;
    int end = int(text.size());
    while (end > start && isSeparator(text.at(end - 1)))
        --end;
    text = text.mid(start, end - start).trimmed();
    if (text.isEmpty())
        return product;
    if (text.endsWith(QLatin1Char(')')) || text.endsWith(QLatin1Char(']'))
        || text.endsWith(QLatin1Char('}')))
        return text + QLatin1Char(' ') + product;
    return text + separator + product;
}

bool MainWindow::isTextPage(QWidget *page) const
{
    return codeEditorOfPage(page) || qobject_cast<MarkdownView *>(page);
}

void MainWindow::updateActionStates()
{
    if (!m_menus)
        return;
    const WindowActions &a = m_menus->actions;
    QWidget *page = currentTabPage();
    CodeEditor *editor = codeEditorOfPage(page);
    MainWindowMenus::setGroupEnabled(a.codeEditorActions, editor != nullptr);
    MainWindowMenus::setGroupEnabled(a.textTargetActions, isTextPage(page));
    // The checks follow the editor; no toggled signal may fire for it.
    const bool wrap = editor && editor->SendScintilla(QsciScintillaBase::SCI_GETWRAPMODE) != 0;
    const bool spaces = editor && editor->SendScintilla(QsciScintillaBase::SCI_GETVIEWWS) != 0;
    for (auto [check, on] :
         {std::pair{a.wrapAction, wrap}, std::pair{a.whitespaceAction, spaces}}) {
        const QSignalBlocker blocker(check);
        check->setChecked(on);
    }
    const bool guides
        = editor && editor->SendScintilla(QsciScintillaBase::SCI_GETINDENTATIONGUIDES) != 0;
    {
        const QSignalBlocker blocker(a.indentGuidesAction);
        a.indentGuidesAction->setChecked(guides);
    }
    IFileTab *tab = fileTabOf(page);
    a.saveAction->setEnabled(tab != nullptr);
    a.saveAsAction->setEnabled(tab && tab->canSaveAs());
    a.closeTabAction->setEnabled(page != nullptr);
    if (m_status && !m_closing)
        m_status->refreshZoomBindings();
    m_menus->refreshSplitButton();
}

IEditTarget *MainWindow::currentEditTarget()
{
    QWidget *page = currentTabPage();
    if (auto *note = qobject_cast<MarkdownView *>(page))
        return note->editTarget();
    if (CodeEditor *editor = codeEditorOfPage(page))
        return editor;
    return dynamic_cast<IEditTarget *>(page);
}

QString MainWindow::workspaceConfigRoot() const
{
    return m_mode == Explorer ? QString() : rootPath();
}

// ---- what the menus run

// The window's own operations; the subsystems add theirs through the seams.
bool MainWindow::hasCommand(WindowCommand command) const
{
    switch (command) {
    case WindowCommand::NewWindow:
    case WindowCommand::NewNote:
    case WindowCommand::NewFile:
    case WindowCommand::NewCodeFile:
    case WindowCommand::CreateNewFolder:
    case WindowCommand::OpenFile:
    case WindowCommand::OpenFolderNewWindow:
    case WindowCommand::OpenStandalone:
    case WindowCommand::OpenLargeFile:
    case WindowCommand::RecentMenus:
    case WindowCommand::GoToLine:
    case WindowCommand::FoldAllHeadings:
    case WindowCommand::UnfoldAllHeadings:
    case WindowCommand::SplitRight:
    case WindowCommand::Unsplit:
    case WindowCommand::ShowExplorerPanel:
    case WindowCommand::OpenExplorerWindow:
    case WindowCommand::ShowAbout:
    case WindowCommand::OpenFolder:
    case WindowCommand::ExportNote:
    case WindowCommand::CrashReports:
        return true;
    // Only a workspace window has a folder of its own to copy or move.
    case WindowCommand::ExportWorkspaceZip:
    case WindowCommand::MoveWorkspaceFolder:
    case WindowCommand::GenerateAgentContextFile:
        return m_mode != Explorer;
    default:
        return windowcommands::find(command) != nullptr;
    }
}

void MainWindow::runCommand(WindowCommand command)
{
    if (m_closing || !hasCommand(command))
        return;
    switch (command) {
    case WindowCommand::NewWindow:
        emit requestNewWindow();
        break;
    case WindowCommand::NewNote:
        newNote();
        break;
    case WindowCommand::NewFile:
        newFile();
        break;
    case WindowCommand::CreateNewFolder:
        m_fileTreeController->newFolder();
        break;
    case WindowCommand::OpenFile:
        openFile();
        break;
    case WindowCommand::OpenFolderNewWindow:
        emit requestOpenWorkspace();
        break;
    case WindowCommand::OpenFolder:
        openFolder();
        break;
    case WindowCommand::OpenStandalone:
        emit requestStandaloneFile();
        break;
    case WindowCommand::OpenLargeFile:
        openLargeFile();
        break;
    case WindowCommand::RecentMenus:
        session()->rebuildRecentFilesMenu();
        session()->rebuildRecentFoldersMenu();
        break;
    case WindowCommand::GoToLine:
        if (m_status)
            m_status->goToLine();
        break;
    case WindowCommand::FoldAllHeadings:
    case WindowCommand::UnfoldAllHeadings:
        if (MarkdownView *note = currentMarkdownView())
            note->setAllFolded(command == WindowCommand::FoldAllHeadings);
        break;
    case WindowCommand::SplitRight:
        splitRight();
        break;
    case WindowCommand::Unsplit:
        unsplit();
        break;
    case WindowCommand::ShowExplorerPanel:
        showExplorerPanel();
        break;
    case WindowCommand::OpenExplorerWindow:
        emit requestExplorerWindow();
        break;
    case WindowCommand::ShowAbout:
        showAbout();
        break;
    case WindowCommand::CrashReports:
        crashreports::showList(this);
        break;
    case WindowCommand::ExportWorkspaceZip:
        exportWorkspaceZip();
        break;
    case WindowCommand::MoveWorkspaceFolder:
        moveWorkspaceFolder();
        break;
    case WindowCommand::GenerateAgentContextFile:
        generateAgentContextFile();
        break;
    default:
        if (const windowcommands::Handler *handler = windowcommands::find(command))
            (*handler)(this, *this);
        break;
    }
}

void MainWindow::fillRecentFoldersMenu(QMenu *menu)
{
    if (menu && m_recentFoldersMenu != menu)
        m_recentFoldersMenu = menu;
    session()->rebuildRecentFoldersMenu();
}

void MainWindow::fillRecentFilesMenu(QMenu *menu)
{
    if (menu && m_recentFilesMenu != menu)
        m_recentFilesMenu = menu;
    session()->rebuildRecentFilesMenu();
}

bool MainWindow::canFoldHeadings()
{
    MarkdownView *note = currentMarkdownView();
    return note && note->canFold();
}

TextSurface *MainWindow::currentTextSurface()
{
    if (MarkdownView *note = currentMarkdownView())
        return note->textSurface();
    return IWindowCommands::currentTextSurface();
}

QString MainWindow::currentKindLabel()
{
    IFileTab *tab = fileTabOf(currentTabPage());
    if (!tab)
        return QString();
    if (CodeEditor *editor = currentCodeEditor()) {
        const QString language = editor->languageName();
        return language.isEmpty() ? tr("Texto") : language;
    }
    return tab->kindLabel();
}

NoteText MainWindow::currentNoteText()
{
    NoteText out;
    MarkdownView *note = currentMarkdownView();
    if (!note)
        return out;
    out.isNote = true;
    out.hasSourceEditor = note->mode() != MarkdownView::ReadingMode;
    out.text = note->markdownText();
    out.path = note->filePath();
    MarkdownEditor *source = note->sourceEditor();
    for (const mdoutline::Heading &entry : source->outlineHeadings()) {
        NoteHeading heading;
        heading.level = entry.level;
        heading.title = entry.title;
        heading.position = source->document()->findBlockByNumber(entry.line).position();
        out.headings.append(heading);
    }
    out.headingIndex = note->currentHeadingOrdinal();
    return out;
}

void MainWindow::showStatusAlert(const QString &text, int timeoutMs, const QString &shortText)
{
    if (auto *bar = qobject_cast<ZuStatusBar *>(statusBar()))
        bar->showAlert(text, timeoutMs, shortText);
    else
        showStatus(text, timeoutMs);
}

void MainWindow::zoomInCurrent()
{
    if (IZoomable *zoomable = EditorTab::zoomableOf(currentTabPage()))
        zoomable->zoomIn();
}

void MainWindow::zoomOutCurrent()
{
    if (IZoomable *zoomable = EditorTab::zoomableOf(currentTabPage()))
        zoomable->zoomOut();
}

void MainWindow::zoomResetCurrent()
{
    if (IZoomable *zoomable = EditorTab::zoomableOf(currentTabPage()))
        zoomable->setZoomPercent(100);
}

void MainWindow::toggleWrapCurrent(bool on)
{
    if (CodeEditor *editor = currentCodeEditor())
        editor->SendScintilla(QsciScintillaBase::SCI_SETWRAPMODE,
                              on ? QsciScintillaBase::SC_WRAP_WORD
                                 : QsciScintillaBase::SC_WRAP_NONE);
}

void MainWindow::toggleWhitespaceCurrent(bool on)
{
    if (CodeEditor *editor = currentCodeEditor())
        editor->SendScintilla(QsciScintillaBase::SCI_SETVIEWWS,
                              on ? QsciScintillaBase::SCWS_VISIBLEALWAYS
                                 : QsciScintillaBase::SCWS_INVISIBLE);
}

void MainWindow::toggleIndentGuidesCurrent(bool on)
{
    if (CodeEditor *editor = currentCodeEditor())
        editor->SendScintilla(QsciScintillaBase::SCI_SETINDENTATIONGUIDES,
                              on ? QsciScintillaBase::SC_IV_LOOKBOTH
                                 : QsciScintillaBase::SC_IV_NONE);
}

void MainWindow::foldAllCurrent()
{
    if (CodeEditor *editor = currentCodeEditor())
        editor->SendScintilla(QsciScintillaBase::SCI_FOLDALL,
                              QsciScintillaBase::SC_FOLDACTION_CONTRACT);
}

void MainWindow::unfoldAllCurrent()
{
    if (CodeEditor *editor = currentCodeEditor())
        editor->SendScintilla(QsciScintillaBase::SCI_FOLDALL,
                              QsciScintillaBase::SC_FOLDACTION_EXPAND);
}

void MainWindow::toggleZenMode()
{
    setZenMode(!m_zenMode);
}

void MainWindow::setZenMode(bool on)
{
    if (on == m_zenMode || !m_menus)
        return;
    m_zenMode = on;
    QWidget *menu = menuWidget();
    if (on) {
        m_zenSidebarVisible = m_sidebar && !m_sidebar->isHidden();
        m_zenMenuBarVisible = menu && !menu->isHidden();
        if (menu)
            menu->hide();
        if (m_activityBar)
            m_activityBar->hide();
        if (m_sidebar)
            m_sidebar->hide();
    } else {
        if (menu)
            menu->setVisible(m_zenMenuBarVisible);
        if (m_activityBar)
            m_activityBar->show();
        if (m_sidebar)
            m_sidebar->setVisible(m_zenSidebarVisible);
    }
    for (QTabWidget *tabs : allTabWidgets())
        tabs->tabBar()->setVisible(!on);
    if (m_tabListButton)
        m_tabListButton->setVisible(!on);
    m_menus->actions.zenExitShortcut->setEnabled(on);
    if (on)
        statusBar()->showMessage(tr("Modo Zen ativo — pressione Esc ou F11 para sair"));
    else
        statusBar()->clearMessage();
    const QSignalBlocker blocker(m_menus->actions.zenModeAction);
    m_menus->actions.zenModeAction->setChecked(on);
}

void MainWindow::setScrollSync(bool on)
{
    m_scrollSyncV = on;
    refreshScrollSync();
}

void MainWindow::setHScrollSync(bool on)
{
    m_scrollSyncH = on;
    refreshScrollSync();
}

// The current editors of the active pane and of the second pane of the top row scroll
// together; the busy flag keeps one user scroll from bouncing back.
void MainWindow::refreshScrollSync()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_scrollSyncConnections))
        disconnect(connection);
    m_scrollSyncConnections.clear();
    if (m_closing || (!m_scrollSyncV && !m_scrollSyncH) || !m_paneManager)
        return;
    TesselTabWidget *partner = m_paneManager->findPane(m_paneSplitter, 1);
    if (!partner)
        return;
    CodeEditor *mine = codeEditorOfPage(currentTabPage());
    CodeEditor *theirs = codeEditorOfPage(partner->currentWidget());
    if (!mine || !theirs || mine == theirs)
        return;
    auto link = [this](QScrollBar *from, QScrollBar *to) {
        m_scrollSyncConnections << connect(
            from, &QScrollBar::valueChanged, this, [this, to](int v) {
                if (m_scrollSyncBusy)
                    return;
                m_scrollSyncBusy = true;
                to->setValue(v);
                m_scrollSyncBusy = false;
            });
    };
    if (m_scrollSyncV) {
        link(mine->verticalScrollBar(), theirs->verticalScrollBar());
        link(theirs->verticalScrollBar(), mine->verticalScrollBar());
    }
    if (m_scrollSyncH) {
        link(mine->horizontalScrollBar(), theirs->horizontalScrollBar());
        link(theirs->horizontalScrollBar(), mine->horizontalScrollBar());
    }
}

void MainWindow::refreshTabModified()
{
    QWidget *page = nullptr;
    if (auto *editor = qobject_cast<CodeEditor *>(sender()))
        page = EditorTab::pageOf(editor);
    else
        page = qobject_cast<QWidget *>(sender());
    applyTabText(page);
}

void MainWindow::applyTabText(QWidget *page)
{
    IFileTab *tab = fileTabOf(page);
    QTabWidget *tabs = paneOf(page);
    if (!tab || !tabs)
        return;
    const int index = tabs->indexOf(page);
    const bool modified = tab->isModified();
    if (modified) {
        if (TesselTabBar *bar = TesselTabWidget::barOf(tabs))
            bar->setPreview(index, false);
    }
    tabs->setTabText(index, modified ? tab->title() + QStringLiteral(" \u2022") : tab->title());
    if (auto *tessel = qobject_cast<TesselTabWidget *>(tabs))
        tessel->updateTabIcon(index);
    if (tabs == m_mainTabs && m_mainTabs->currentWidget() == page)
        updateTitle();
}

void MainWindow::refreshStatusForTab()
{
    if (m_status && !m_closing)
        m_status->refresh();
    if (m_statusMessageText.isEmpty())
        return;
    if (statusBar()->currentMessage() == m_statusMessageText) {
        const QString path = currentTabPath();
        if (path.isEmpty() || !pathutil::samePath(path, m_statusMessagePath)) {
            m_statusMessageText.clear();
            statusBar()->clearMessage();
        }
    } else {
        m_statusMessageText.clear();
    }
}

void MainWindow::showStatus(const QString &text, int timeoutMs)
{
    statusBar()->showMessage(text, timeoutMs);
}

void MainWindow::showStatusMessage(const QString &text, int milliseconds)
{
    showStatus(text, milliseconds);
}

void MainWindow::applyAppConfig()
{
    if (m_memory)
        m_memory->applyAutosaveSettings();
    // The activity bar fits its buttons, drop-down arrows and labels included.
    if (m_activityBar) {
        const int icon = qBound(16, AppConfig::instance().chromeIconSize, 32);
        m_activityBar->setFixedWidth(std::max(m_activityBar->sizeHint().width(), icon + 16));
    }
    updateTitle();
}

// ---- saving and local history

bool MainWindow::saveCurrent()
{
    QWidget *page = currentTabPage();
    IFileTab *tab = fileTabOf(page);
    if (!tab)
        return false;
    if (tab->canSaveAs() && tab->filePath().isEmpty())
        return saveCurrentAs();
    const QString before = tab->filePath();
    if (isTextPage(page) && !before.isEmpty()) {
        if (!memoryController()->checkFileBeforeWrite(before))
            return false;
        memoryController()->ensureFirstSnapshot(before);
    }
    if (!tab->save()) {
        showStatus(tr("Falha ao salvar"), kStatusMs);
        return false;
    }
    const QString path = tab->filePath();
    page->setProperty(kDiskText, QVariant());
    memoryController()->rememberAfterSave(page);
    newFiles()->forget(path);
    showStatus(path.isEmpty() ? tr("Salvo") : tr("Salvo: %1").arg(path), kStatusMs);
    afterSave(path, true);
    recordLocalHistory(path);
    return true;
}

bool MainWindow::saveCurrentAs()
{
    QWidget *page = currentTabPage();
    IFileTab *tab = fileTabOf(page);
    if (!tab || !tab->canSaveAs())
        return false;
    const QString path = askSavePath(tr("Salvar como"), QString(), tab->defaultSuffix());
    if (path.isEmpty())
        return false;
    // Two editors on one file would overwrite each other's edits on the next save.
    if (isPathOpenElsewhere(path, page)) {
        showStatusAlert(tr("\"%1\" está aberto em outra aba; feche-a antes de salvar por cima.")
                            .arg(QFileInfo(path).fileName()),
                        kStatusMs,
                        tr("Já aberto em outra aba"));
        return false;
    }
    if (!tab->saveTo(path)) {
        showStatus(tr("Falha ao salvar"), kStatusMs);
        return false;
    }
    page->setProperty(kDiskText, QVariant());
    memoryController()->rememberAfterSave(page);
    memoryController()->watch(path);
    if (QTabWidget *tabs = paneOf(page)) {
        const int index = tabs->indexOf(page);
        if (auto *tessel = qobject_cast<TesselTabWidget *>(tabs))
            tessel->setTabPath(index, path);
        tabs->setTabText(index, tab->title());
    }
    page->setProperty(kTabPath, path);
    if (auto *editorTab = qobject_cast<EditorTab *>(page))
        editorTab->refreshBreadcrumbs();
    showStatus(tr("Salvo: %1").arg(path), kStatusMs);
    recordLocalHistory(path);
    updateTitle();
    return true;
}

QString
MainWindow::askSavePath(const QString &title, const QString &suggestedName, const QString &suffix)
{
    QString dir = newItemTargetFolder();
    if (!suggestedName.isEmpty() && !dir.isEmpty())
        dir += QLatin1Char('/') + suggestedName;
    const QString filter = suffix.isEmpty() ? QString() : tr("Arquivo (*%1)").arg(suffix);
    QString name = askSaveFileName ? askSaveFileName(title, dir, filter) : QString();
    if (name.isEmpty())
        return {};
    const QString chosen = name;
    if (!suffix.isEmpty() && !name.endsWith(suffix, Qt::CaseInsensitive))
        name += suffix;
    // The suffix is added before the question, so that the file that would really be
    // replaced is the one asked about.
    if (QFileInfo::exists(name) && confirmOverwrite && !confirmOverwrite(name))
        return {};
    Q_UNUSED(chosen);
    return name;
}

void MainWindow::recordLocalHistory(const QString &path)
{
    if (path.isEmpty() || !isTextPage(currentTabPage()))
        return;
    snapshotBeforeSave(path);
}

// The local history registers its dialog as a window command.
void MainWindow::showLocalHistory()
{
    runCommand(WindowCommand::ShowLocalHistory);
}

void MainWindow::afterSave(const QString &path, bool byUser)
{
    Q_UNUSED(byUser);
    Q_UNUSED(path);
    // The saved file may hold other symbols now; the rescan reads only files that changed.
    m_symbolIndex.markStale();
    m_symbolIndex.warm({});
    emit fileSaved();
}

bool MainWindow::snapshotBeforeSave(const QString &path)
{
    return memoryController()->snapshotBeforeSave(path);
}

void MainWindow::snapshotIfNoHistory(const QString &path)
{
    memoryController()->ensureFirstSnapshot(path);
}

bool MainWindow::snapshotDiskVersion(const QString &path)
{
    return memoryController()->preserveDiskVersion(path);
}

bool MainWindow::checkSaveAllowed(const QString &path)
{
    return memoryController()->checkFileBeforeWrite(path);
}

bool MainWindow::saveViewNow(QWidget *page, bool force)
{
    const bool saved = memoryController()->saveView(page, force);
    if (saved && page)
        newFiles()->forget(filePathOf(page));
    return saved;
}

// One road with the menus' "Salvar tudo", which names the tabs whose save failed.
void MainWindow::saveAll()
{
    m_menus->actions.saveAllAction->trigger();
}

void MainWindow::autosaveCurrent()
{
    for (QTabWidget *tabs : allTabWidgets())
        memoryController()->saveView(tabs->currentWidget(), false);
}

void MainWindow::forgetNewFile(QWidget *page)
{
    newFiles()->forget(filePathOf(page));
}

void MainWindow::trackNewFile(const QString &path, const QByteArray &bytes)
{
    newFiles()->track(path, bytes);
}

// ---- closing and reopening tabs

bool MainWindow::confirmCloseTab(QWidget *page)
{
    if (!page || m_skipSavePrompts)
        return true;
    IFileTab *tab = fileTabOf(page);
    if (!tab)
        return true;
    if (!tab->prepareClose())
        return false;
    if (!tab->isModified())
        return true;
    // After the session-end copy, a tab whose text is still what went into local history
    // closes without a question; any other modified tab still asks.
    const auto copied = m_sessionEndCopies.constFind(page);
    if (copied != m_sessionEndCopies.constEnd() && *copied == currentText(page))
        return true;
    QPointer<QWidget> guarded(page);
    const int answer = askSaveChanges ? askSaveChanges(page, tab->title()) : QMessageBox::Cancel;
    if (!guarded || answer == QMessageBox::Cancel)
        return false;
    if (answer == QMessageBox::Discard)
        return true;
    if (QTabWidget *tabs = paneOf(page)) {
        tabs->setCurrentWidget(page);
        activatePane(tabs);
        if (currentTabPage() == page)
            return saveCurrent();
    }
    if (tab->canSaveAs() && tab->filePath().isEmpty())
        return saveCurrentAs();
    return tab->save();
}

bool MainWindow::confirmCloseTabAt(int index)
{
    return confirmCloseTab(m_mainTabs->widget(index));
}

bool MainWindow::closeTabAt(QTabWidget *tabs, int index)
{
    QPointer<QTabWidget> guardedTabs(tabs);
    QPointer<QWidget> page(tabs ? tabs->widget(index) : nullptr);
    if (!page)
        return false;
    if (!confirmClosePage(page) || !guardedTabs || !page)
        return false;
    index = tabs->indexOf(page);
    if (index < 0)
        return false;

    const QString key = tabDocumentPath(page);
    IFileTab *tab = fileTabOf(page);
    const QString file = tab ? pathutil::cleanAbsolute(tab->filePath()) : QString();
    QByteArray createdBytes;
    const bool fresh = !file.isEmpty() && newFiles()->take(file, &createdBytes);
    if (!fresh && !key.isEmpty()) {
        TesselTabBar *bar = TesselTabWidget::barOf(tabs);
        ClosedTab closed;
        closed.key = key;
        closed.viewState = tab ? tab->fileTabViewState() : QJsonObject();
        closed.color = bar ? bar->tabColor(index) : QColor();
        closed.pinned = bar && bar->isPinned(index);
        m_closedTabs.append(closed);
        while (m_closedTabs.size() > kMaxClosedTabs)
            m_closedTabs.removeFirst();
    }
    memoryController()->forgetView(page);
    m_sessionEndCopies.remove(page);
    tabs->removeTab(index);
    if (!key.isEmpty())
        onTabClosed(key);
    m_fileTreeController->rebuildTabColors();
    page->deleteLater();
    if (fresh) {
        // A fresh file goes only while nobody else shows it and its bytes are still the
        // ones it was created with; otherwise it is the user's file now.
        if (isPathOpenElsewhere(file, page))
            newFiles()->track(file, createdBytes);
        else if (NewFileTracker::untouchedOnDisk(file, createdBytes))
            discardNewFile(file, createdBytes);
    }
    // A split pane that lost its last tab goes once the close has finished.
    if (auto *pane = qobject_cast<TesselTabWidget *>(tabs); pane && pane->count() == 0) {
        QPointer<TesselTabWidget> emptied(pane);
        QTimer::singleShot(0, this, [this, emptied] {
            if (emptied && emptied->count() == 0 && !m_closing)
                paneManager()->collapseIfEmpty(emptied);
        });
    }
    updateActionStates();
    updateTitle();
    return true;
}

bool MainWindow::closeTabAt(TesselTabWidget *pane, int index)
{
    return closeTabAt(static_cast<QTabWidget *>(pane), index);
}

// While the session controller closes in bulk, every page has already agreed.
bool MainWindow::confirmClosePage(QWidget *page)
{
    if (bulkClosing())
        return true;
    return confirmCloseTab(page);
}

void MainWindow::closeCurrentTab()
{
    if (QTabWidget *tabs = activeTabWidget())
        closeTabAt(tabs, tabs->currentIndex());
}

bool MainWindow::autosaveTab(QWidget *page, bool force)
{
    return !page || saveViewNow(page, force);
}

void MainWindow::discardNewFile(const QString &path, const QByteArray &bytes)
{
    if (!QFile::moveToTrash(path) && !QFile::remove(path))
        return;
    auto *undo = new QToolButton(statusBar());
    undo->setObjectName(QStringLiteral("newFileUndo"));
    undo->setText(tr("Arquivo novo descartado — Desfazer"));
    undo->setAutoRaise(true);
    statusBar()->addWidget(undo);
    QPointer<QToolButton> guarded(undo);
    connect(undo, &QToolButton::clicked, this, [this, path, bytes, guarded] {
        QFile file(path);
        if (!QFileInfo::exists(path) && file.open(QIODevice::NewOnly | QIODevice::WriteOnly)) {
            file.write(bytes);
            file.close();
        }
        m_fileTreeController->revealPath(path);
        if (guarded)
            guarded->deleteLater();
    });
    QTimer::singleShot(10000, undo, [guarded] {
        if (guarded)
            guarded->deleteLater();
    });
}

void MainWindow::onTabClosed(const QString &key)
{
    if (m_memory)
        m_memory->forgetPath(key);
}

bool MainWindow::closeAllTabs(bool skipScratchpadQuestion)
{
    const bool saved = m_skipScratchpadPrompt;
    m_skipScratchpadPrompt = skipScratchpadQuestion;
    for (int i = m_mainTabs->count() - 1; i >= 0; --i) {
        if (!closeTabAt(m_mainTabs, i)) {
            m_skipScratchpadPrompt = saved;
            return false;
        }
    }
    m_skipScratchpadPrompt = saved;
    return true;
}

void MainWindow::reopenClosedTab()
{
    while (true) {
        if (m_closedTabs.isEmpty()) {
            showStatus(tr("Nenhuma aba fechada para reabrir"), kStatusMs);
            return;
        }
        const ClosedTab entry = m_closedTabs.takeLast();
        const QFileInfo info(entry.key);
        if (entry.key.isEmpty() || (!info.exists() && !filekind::isGraphPath(entry.key)))
            continue;
        if (info.isDir() && !features::isEnabledByName(entry.key))
            continue;
        if (activateTabWhere([this, &entry](QWidget *p) {
                return pathutil::samePath(tabDocumentPath(p), entry.key);
            }))
            return;
        const int index = addLazyTab(entry.key);
        if (auto *lazy = qobject_cast<LazyTab *>(m_mainTabs->widget(index)))
            lazy->setViewState(entry.viewState);
        if (TesselTabBar *bar = TesselTabWidget::barOf(m_mainTabs)) {
            if (entry.color.isValid())
                bar->setTabColor(index, entry.color);
            if (entry.pinned)
                bar->setPinned(index, true);
        }
        m_mainTabs->setCurrentIndex(index);
        return;
    }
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
    else if (!m_statusRefreshTimer->isActive())
        m_statusRefreshTimer->start();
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

// ---- what the file tree and the explorer navigation ask of the window

QSortFilterProxyModel *MainWindow::statusProxy() const
{
    return m_statusProxy;
}

void MainWindow::showExplorerHome()
{
    if (m_sidebarTabs.isEmpty())
        return;
    m_sidebarTabs.first()->setChecked(true);
    m_sidebarStack->setCurrentIndex(0);
}

void MainWindow::showSidebarExplorerPage()
{
    showExplorerHome();
}

void MainWindow::rebindTreeSelection()
{
    if (!m_closing)
        explorerNav()->watchSelection();
}

void MainWindow::updateExplorerBar()
{
    if (!m_closing)
        explorerNav()->refreshNavBar();
}

void MainWindow::setProxySort(int key, bool descending)
{
    static const int columns[] = {0, 3, 1, 2};
    const int column = key >= 0 && key < 4 ? columns[key] : 0;
    m_statusProxy->sort(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void MainWindow::setProxyHideDotNames(bool hide)
{
    static_cast<TreeSortProxy *>(m_statusProxy)->setHideDotNames(hide);
}

bool MainWindow::isBundleFolder(const QModelIndex &proxyIndex) const
{
    const QModelIndex source = m_statusProxy->mapToSource(proxyIndex);
    return features::isEnabledBundle(m_fsModel->filePath(source));
}

QList<IFileTreeHost::TabRef> MainWindow::allTabs() const
{
    QList<TabRef> out;
    for (QTabWidget *tabs : editorPanes()) {
        for (int i = 0; i < tabs->count(); ++i)
            out << TabRef{tabs, i};
    }
    return out;
}

QString MainWindow::tabDocumentPath(QTabWidget *tabs, int index) const
{
    return tabs ? tabDocumentPath(tabs->widget(index)) : QString();
}

QColor MainWindow::tabColor(QTabWidget *tabs, int index) const
{
    TesselTabBar *bar = TesselTabWidget::barOf(tabs);
    return bar ? bar->tabColor(index) : QColor();
}

void MainWindow::setTabColor(QTabWidget *tabs, int index, const QColor &color)
{
    if (TesselTabBar *bar = TesselTabWidget::barOf(tabs))
        bar->setTabColor(index, color);
}

void MainWindow::setBreadcrumbSegments(const QStringList &labels, const QStringList &paths)
{
    if (auto *crumbs = qobject_cast<BreadcrumbBar *>(m_breadcrumb))
        crumbs->setSegments(labels, paths);
}

QString MainWindow::newItemTargetFolder() const
{
    const QString folder = m_fileTreeController->targetFolder();
    return folder.isEmpty() ? rootPath() : folder;
}

bool MainWindow::isFlatListShown() const
{
    return m_fileTreeController->isListShown();
}

bool MainWindow::syncIndicator(int *state, QString *status, QString *detail) const
{
    Q_UNUSED(state);
    Q_UNUSED(status);
    Q_UNUSED(detail);
    return false;
}

QString MainWindow::currentTabPath() const
{
    return tabDocumentPath(currentTabPage());
}

// ---- what the external-change tracker asks of the window

void MainWindow::notifyReloaded(const QString &path)
{
    Q_UNUSED(path);
}

void MainWindow::runAfterSaveHooks(const QString &path, bool explicitSave)
{
    // Autosave and save-all end here: the file is the user's now, no longer fresh.
    newFiles()->forget(path);
    afterSave(path, explicitSave);
}

void MainWindow::closeTabsUnder(const QString &path)
{
    const QString prefix = pathutil::cleanAbsolute(path) + QLatin1Char('/');
    for (QTabWidget *tabs : allTabWidgets()) {
        for (int i = tabs->count() - 1; i >= 0; --i) {
            QWidget *page = tabs->widget(i);
            const QString file = filePathOf(page);
            if (file.isEmpty()
                || !(pathutil::samePath(file, path)
                     || pathutil::cleanAbsolute(file).startsWith(prefix, pathcase::sensitivity())))
                continue;
            memoryController()->forgetView(page);
            tabs->removeTab(i);
            page->deleteLater();
        }
    }
}

bool MainWindow::isPinned(QTabWidget *tabs, int index)
{
    TesselTabBar *bar = TesselTabWidget::barOf(tabs);
    return bar && bar->isPinned(index);
}

QString MainWindow::documentPathOf(QWidget *page)
{
    return tabDocumentPath(page);
}

bool MainWindow::featureEnabledFor(const QString &path)
{
    return features::isEnabledByName(path);
}

QWidget *MainWindow::releasePage(QTabWidget *tabs,
                                 int index,
                                 const QString &key,
                                 const QJsonObject &viewState)
{
    if (!tabs || index < 0 || index >= tabs->count())
        return nullptr;
    auto *lazy = new LazyTab(key, tabs);
    lazy->setViewState(viewState);
    TesselTabBar *bar = TesselTabWidget::barOf(tabs);
    QWidget *current = tabs->currentWidget();
    const QString text = tabs->tabText(index);
    const QString tip = tabs->tabToolTip(index);
    const bool preview = bar && bar->isPreview(index);
    const bool pinned = bar && bar->isPinned(index);
    const QColor colour = bar ? bar->tabColor(index) : QColor();
    QWidget *old = tabs->widget(index);
    const bool blocked = tabs->blockSignals(true);
    tabs->removeTab(index);
    tabs->insertTab(index, lazy, text);
    if (auto *tessel = qobject_cast<TesselTabWidget *>(tabs))
        tessel->setTabPath(index, key, tip == QDir::toNativeSeparators(key) ? QString() : tip);
    lazy->setProperty(kTabPath, key);
    if (bar) {
        bar->setPreview(index, preview);
        bar->setPinned(index, pinned);
        bar->setTabColor(index, colour);
    }
    tabs->setCurrentWidget(current == old ? lazy : current);
    tabs->blockSignals(blocked);
    return lazy;
}

MemoryHost::PageKind MainWindow::kindOf(QWidget *page)
{
    if (!page)
        return PageKind::Other;
    if (qobject_cast<LazyTab *>(page))
        return PageKind::Placeholder;
    if (codeEditorOfPage(page))
        return PageKind::Code;
    if (qobject_cast<MarkdownView *>(page))
        return PageKind::Note;
    return PageKind::Other;
}

QString MainWindow::filePathOf(QWidget *page)
{
    IFileTab *tab = fileTabOf(page);
    return tab ? tab->filePath() : QString();
}

bool MainWindow::isModified(QWidget *page)
{
    IFileTab *tab = fileTabOf(page);
    return tab && tab->isModified();
}

void MainWindow::setModified(QWidget *page, bool modified)
{
    if (CodeEditor *editor = codeEditorOfPage(page))
        editor->setModified(modified);
    else if (auto *note = qobject_cast<MarkdownView *>(page))
        note->setModified(modified);
}

bool MainWindow::save(QWidget *page, QString *error)
{
    if (CodeEditor *editor = codeEditorOfPage(page)) {
        if (!editor->save(error))
            return false;
    } else if (auto *note = qobject_cast<MarkdownView *>(page)) {
        if (!note->save()) {
            if (error)
                *error = note->saveError().isEmpty() ? tr("Falha ao salvar") : note->saveError();
            return false;
        }
    } else if (IFileTab *tab = fileTabOf(page)) {
        if (!tab->save()) {
            if (error)
                *error = tr("Falha ao salvar");
            return false;
        }
    } else {
        return false;
    }
    page->setProperty(kDiskText, QVariant());
    return true;
}

bool MainWindow::keepLoaded(QWidget *page)
{
    IFileTab *tab = fileTabOf(page);
    return tab && tab->keepLoaded();
}

QJsonObject MainWindow::viewState(QWidget *page)
{
    IFileTab *tab = fileTabOf(page);
    return tab ? tab->fileTabViewState() : QJsonObject();
}

void MainWindow::applyViewState(QWidget *page, const QJsonObject &state)
{
    if (IFileTab *tab = fileTabOf(page))
        tab->fileTabApplyViewState(state);
}

QWidget *MainWindow::editorWidgetOf(QWidget *page)
{
    if (auto *tab = qobject_cast<EditorTab *>(page))
        return tab->breadcrumbs();
    if (auto *note = qobject_cast<MarkdownView *>(page))
        return note->toolbar();
    return nullptr;
}

QString MainWindow::currentText(QWidget *page)
{
    if (CodeEditor *editor = codeEditorOfPage(page))
        return editor->allText();
    if (auto *note = qobject_cast<MarkdownView *>(page))
        return note->markdownText();
    return {};
}

QString MainWindow::diskText(QWidget *page)
{
    QString saved;
    if (CodeEditor *editor = codeEditorOfPage(page))
        saved = editor->savedText();
    else if (auto *note = qobject_cast<MarkdownView *>(page))
        saved = note->sourceEditor()->savedText();
    // A text set from outside holds while the editor's own saved text is unchanged.
    const QVariant set = page ? page->property(kDiskText) : QVariant();
    if (set.isValid() && page->property(kDiskTextBase).toString() == saved)
        return set.toString();
    return saved;
}

void MainWindow::setDiskText(QWidget *page, const QString &text)
{
    if (!page)
        return;
    QString saved;
    if (CodeEditor *editor = codeEditorOfPage(page))
        saved = editor->savedText();
    else if (auto *note = qobject_cast<MarkdownView *>(page))
        saved = note->sourceEditor()->savedText();
    page->setProperty(kDiskText, text);
    page->setProperty(kDiskTextBase, saved);
}

int MainWindow::encodingOf(QWidget *page)
{
    if (CodeEditor *editor = codeEditorOfPage(page))
        return int(editor->encoding());
    if (auto *note = qobject_cast<MarkdownView *>(page))
        return int(note->sourceEditor()->encoding());
    return int(QStringConverter::Utf8);
}

bool MainWindow::reloadFromDisk(QWidget *page)
{
    const QString path = filePathOf(page);
    if (path.isEmpty())
        return false;
    bool loaded = false;
    if (CodeEditor *editor = codeEditorOfPage(page))
        loaded = editor->loadFile(path);
    else if (auto *note = qobject_cast<MarkdownView *>(page))
        loaded = note->load(path);
    if (loaded)
        page->setProperty(kDiskText, QVariant());
    return loaded;
}

void MainWindow::applyMergedText(QWidget *page, const QString &text)
{
    if (CodeEditor *editor = codeEditorOfPage(page))
        editor->replaceTextKeepView(text);
    else if (auto *note = qobject_cast<MarkdownView *>(page))
        note->replaceText(text);
}

bool MainWindow::isMonitoring(QWidget *page)
{
    CodeEditor *editor = codeEditorOfPage(page);
    return editor && editor->isFollowMode();
}
