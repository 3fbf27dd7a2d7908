#include "support/testwindow.h"

#include "window/tabs/edgedropzone.h"
#include "window/tabs/lazytab.h"
#include "window/tabs/panemanager.h"
#include "window/session/sessioncontroller.h"
#include "window/tabs/tesseltabbar.h"
#include "window/tabs/tesseltabwidget.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QVBoxLayout>

StubView::StubView(const QString &path, QWidget *parent)
    : QWidget(parent)
    , m_path(path)
{}

QString StubView::title() const
{
    return QFileInfo(m_path).fileName();
}

TestWindow::TestWindow(Store *store, const QString &root)
    : m_store(store)
    , m_root(root)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_container = new QWidget(this);
    layout->addWidget(m_container);
    auto *containerLayout = new QVBoxLayout(m_container);
    containerLayout->setContentsMargins(0, 0, 0, 0);
    m_rows = new QSplitter(Qt::Vertical, m_container);
    containerLayout->addWidget(m_rows);
    m_firstRow = new QSplitter(Qt::Horizontal);
    m_rows->addWidget(m_firstRow);
    m_rows->setStretchFactor(0, 1);
    m_panes = new PaneManager(this, this);

    m_main = new TesselTabWidget;
    m_main->setTabsClosable(true);
    m_main->setMovable(true);
    m_firstRow->addWidget(m_main);
    m_panes->wirePane(m_main);
    connect(m_main, &QTabWidget::tabCloseRequested, this, [this](int index) {
        closeTabAt(m_main, index);
    });

    m_terminalZone = new EdgeDropZone(
        [this](TesselTabWidget *source, int index) {
            m_panes->moveTab(source, index, showTerminalArea(), -1);
        },
        m_container);
    m_sideZone = new EdgeDropZone(
        [this](TesselTabWidget *source, int index) {
            m_panes->moveTab(source, index, m_panes->terminalSidePane(), -1);
        },
        m_container);
    m_mainZone = new EdgeDropZone(
        [this](TesselTabWidget *source, int index) { m_panes->moveTab(source, index, m_main, -1); },
        m_container);
    m_session = new SessionController(this, this);
}

TestWindow::~TestWindow() = default;

void TestWindow::showStatusMessage(const QString &text, int timeoutMs)
{
    Q_UNUSED(timeoutMs);
    messages.append(text);
}

bool TestWindow::confirmClosePage(QWidget *page)
{
    if (bulkClosing())
        return true;
    auto *tab = dynamic_cast<IFileTab *>(page);
    return !tab || !refusedTitles.contains(tab->title());
}

void TestWindow::onPaneCurrentChanged(QTabWidget *pane, int index)
{
    auto *lazy = qobject_cast<LazyTab *>(pane->widget(index));
    if (!lazy)
        return;
    auto *tessel = qobject_cast<TesselTabWidget *>(pane);
    TesselTabBar *bar = TesselTabWidget::barOf(pane);
    const QString text = pane->tabText(index);
    const QString tip = pane->tabToolTip(index);
    const QString path = tessel ? tessel->tabPath(index) : lazy->filePath();
    const bool preview = bar && bar->isPreview(index);
    const QColor tag = bar ? bar->tabColor(index) : QColor();
    const bool pinned = bar && bar->isPinned(index);
    auto *view = new StubView(lazy->filePath());
    {
        const QSignalBlocker blocker(pane);
        pane->removeTab(index);
        pane->insertTab(index, view, text);
        if (tessel)
            tessel->setTabPath(index, path, tip);
        if (bar) {
            bar->setPreview(index, preview);
            bar->setTabColor(index, tag);
            if (pinned)
                bar->setPinned(index, true);
        }
        pane->setCurrentIndex(index);
    }
    if (!lazy->fileTabViewState().isEmpty())
        view->fileTabApplyViewState(lazy->fileTabViewState());
    lazy->deleteLater();
}

TesselTabWidget *TestWindow::showTerminalArea()
{
    if (!m_terminalArea) {
        m_terminalArea = new QSplitter(Qt::Horizontal);
        m_terminal = new TesselTabWidget;
        m_terminal->setTabsClosable(true);
        m_terminalArea->addWidget(m_terminal);
        m_panes->wirePane(m_terminal);
        m_rows->addWidget(m_terminalArea);
        m_rows->setStretchFactor(m_rows->indexOf(m_terminalArea), 0);
    }
    m_terminalArea->show();
    return m_terminal;
}

QWidget *TestWindow::openScratchpad(const QString &text, bool makeCurrent)
{
    auto *pad = new QPlainTextEdit(text);
    pad->setProperty("testScratchpad", true);
    const int index = m_main->addTab(pad, tr("Rascunho"));
    if (makeCurrent)
        m_main->setCurrentIndex(index);
    return pad;
}

bool TestWindow::isScratchpad(QWidget *page) const
{
    return page && page->property("testScratchpad").toBool();
}

QString TestWindow::scratchpadText(QWidget *page) const
{
    auto *pad = qobject_cast<QPlainTextEdit *>(page);
    return pad ? pad->toPlainText() : QString();
}

bool TestWindow::isEnabledForPath(const QString &path) const
{
    return !disabledSuffixes.contains(QFileInfo(path).suffix().toLower())
           && !(path.startsWith(QLatin1String("orvelle://dbobject?"))
                && disabledSuffixes.contains(QStringLiteral("zuc")));
}

void TestWindow::compressToZip(const QString &zipPath,
                               const QList<QPair<QString, QString>> &roots,
                               const QHash<QString, QByteArray> &extraEntries,
                               bool skipPrivate)
{
    lastZip = zipPath;
    lastExtra = extraEntries;
    lastSkipPrivate = skipPrivate;
    IWindowHost::compressToZip(zipPath, roots, extraEntries, skipPrivate);
}

int TestWindow::openView(TesselTabWidget *pane, const QString &path)
{
    auto *view = new StubView(path);
    const int index = pane->addTab(view, view->title());
    pane->setTabPath(index, path);
    return index;
}
