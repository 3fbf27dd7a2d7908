#include "window/tabs/panemanager.h"

#include "app/files/filekind.h"
#include "window/tabs/edgedropzone.h"
#include "window/viewapi/ihostededitor.h"
#include "window/session/iwindowhost.h"
#include "window/tabs/lazytab.h"
#include "window/tabs/tesseltabbar.h"
#include "window/tabs/tesseltabwidget.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QSplitter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr int kStatusTimeout = 4000;
constexpr int kColumnWidth = 420;
constexpr int kRowHeight = 240;

QString windowText(const char *text)
{
    return QCoreApplication::translate("MainWindow", text);
}

QString noWidthText()
{
    return windowText("Sem espaço para outro painel nesta largura");
}

QString noHeightText()
{
    return windowText("Sem espaço para outra linha de painéis nesta altura");
}

QString onlyTabText()
{
    return windowText("É a única aba deste painel");
}

// The hint that covers an empty pane: a drop target for tabs and the pane's close button.
class EmptyPaneHint : public QWidget
{
public:
    std::function<void(TesselTabWidget *, int)> onTabDropped;

    explicit EmptyPaneHint(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("emptyPaneHint"));
        setAutoFillBackground(true);
        setBackgroundRole(QPalette::Base);
        setAcceptDrops(true);
        setFocusPolicy(Qt::ClickFocus);
    }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        if (TesselTabWidget::isTabDrag(event->mimeData())
            && TesselTabWidget::isDragFromSameWindow(this))
            event->acceptProposedAction();
    }
    void dragMoveEvent(QDragMoveEvent *event) override
    {
        if (TesselTabWidget::isTabDrag(event->mimeData())
            && TesselTabWidget::isDragFromSameWindow(this))
            event->acceptProposedAction();
    }
    void dropEvent(QDropEvent *event) override
    {
        if (!TesselTabWidget::isTabDrag(event->mimeData())
            || !TesselTabWidget::isDragFromSameWindow(this))
            return;
        event->acceptProposedAction();
        if (onTabDropped && TesselTabWidget::dragSource)
            onTabDropped(TesselTabWidget::dragSource, TesselTabWidget::dragIndex);
    }
};

} // namespace

PaneManager::PaneManager(IWindowHost *host, QObject *parent)
    : QObject(parent)
    , m_host(host)
{}

PaneManager::~PaneManager() = default;

// Helpers over splitters.

QList<TesselTabWidget *> PaneManager::panesOf(QWidget *splitter)
{
    QList<TesselTabWidget *> panes;
    auto *split = qobject_cast<QSplitter *>(splitter);
    if (!split)
        return panes;
    for (int i = 0; i < split->count(); ++i) {
        if (auto *pane = qobject_cast<TesselTabWidget *>(split->widget(i)))
            panes.append(pane);
    }
    return panes;
}

QList<QSplitter *> PaneManager::rowSplittersOf(QWidget *splitter)
{
    QList<QSplitter *> rows;
    auto *split = qobject_cast<QSplitter *>(splitter);
    if (!split)
        return rows;
    for (int i = 0; i < split->count(); ++i) {
        if (auto *row = qobject_cast<QSplitter *>(split->widget(i)))
            rows.append(row);
    }
    return rows;
}

QList<TesselTabWidget *> PaneManager::allPanes(QWidget *rowsSplitter)
{
    QList<TesselTabWidget *> panes;
    for (QSplitter *row : rowSplittersOf(rowsSplitter))
        panes += panesOf(row);
    return panes;
}

int PaneManager::columnIndex(QWidget *pane)
{
    auto *tabs = qobject_cast<TesselTabWidget *>(pane);
    if (!tabs || !qobject_cast<QSplitter *>(tabs->parentWidget()))
        return -1;
    return int(panesOf(tabs->parentWidget()).indexOf(tabs));
}

int PaneManager::rowIndexOf(QWidget *rowsSplitter, QWidget *pane)
{
    if (columnIndex(pane) == -1)
        return -1;
    return int(
        rowSplittersOf(rowsSplitter).indexOf(qobject_cast<QSplitter *>(pane->parentWidget())));
}

bool PaneManager::isGridPane(QWidget *rowsSplitter, QWidget *widget)
{
    auto *pane = qobject_cast<TesselTabWidget *>(widget);
    if (!pane || !rowsSplitter)
        return false;
    auto *row = qobject_cast<QSplitter *>(pane->parentWidget());
    return row && row->parentWidget() == rowsSplitter;
}

// Rows and panes.

TesselTabWidget *PaneManager::activeOrMain() const
{
    TesselTabWidget *active = m_host->activePane();
    return active ? active : m_host->mainTabWidget();
}

QList<QSplitter *> PaneManager::rows() const
{
    QList<QSplitter *> list = rowSplittersOf(m_host->paneRows());
    list.removeAll(m_host->terminalArea());
    return list;
}

QSplitter *PaneManager::insertRow(int index)
{
    QSplitter *rowsSplitter = m_host->paneRows();
    const QList<QSplitter *> current = rows();
    const int n = int(current.size());
    const int i = qMax(1, qMin(index, n));
    auto *row = new QSplitter(Qt::Horizontal);
    row->setObjectName(QStringLiteral("editingRow"));
    int position = rowsSplitter->count();
    if (i < n)
        position = rowsSplitter->indexOf(current.at(i));
    else if (QSplitter *terminal = m_host->terminalArea())
        position = rowsSplitter->indexOf(terminal);
    rowsSplitter->insertWidget(position, row);
    rowsSplitter->setStretchFactor(rowsSplitter->indexOf(row), 1);
    equalizeRows();
    return row;
}

TesselTabWidget *PaneManager::createPane(QSplitter *splitter, int position)
{
    if (!splitter)
        return nullptr;
    const bool inTerminal = splitter == m_host->terminalArea();
    auto *pane = new TesselTabWidget;
    m_host->watchPaneTabs(pane);
    pane->setTabsClosable(true);
    pane->setMovable(true);
    pane->setDocumentMode(true);
    // Arrows let Qt scroll the bar to the current tab; the style's default may omit them.
    pane->setUsesScrollButtons(!inTerminal);
    if (inTerminal) {
        pane->tabBar()->setDrawBase(false);
    }
    IWindowHost *host = m_host;
    connect(pane, &QTabWidget::tabCloseRequested, this, [host, pane](int index) {
        host->closeTabAt(pane, index);
    });
    wirePane(pane);
    m_host->connectTabBar(pane);
    if (!inTerminal)
        installEmptyHint(pane);
    splitter->insertWidget(qMax(0, qMin(position, splitter->count())), pane);
    equalizeColumns(splitter);
    return pane;
}

void PaneManager::wirePane(TesselTabWidget *pane)
{
    if (!pane)
        return;
    IWindowHost *host = m_host;
    connect(pane, &QTabWidget::currentChanged, this, [host, pane](int index) {
        if (host->isDestroying())
            return;
        if (index >= 0)
            host->onPaneCurrentChanged(pane, index);
        host->setActivePane(pane);
        host->updateActionStates();
        host->refreshTabStatus();
        host->scheduleTabRefresh();
        host->updateScrollSync();
    });
    if (TesselTabBar *bar = TesselTabWidget::barOf(pane)) {
        bar->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(bar, &QWidget::customContextMenuRequested, this, [host, bar](const QPoint &pos) {
            host->showTabBarContextMenu(bar, pos);
        });
    }
    connect(pane,
            &TesselTabWidget::tabDropped,
            this,
            [this, pane](TesselTabWidget *src, int srcIndex, int dstIndex) {
                moveTab(src, srcIndex, pane, dstIndex);
            });
}

TesselTabWidget *PaneManager::findPane(QWidget *splitter, int column) const
{
    const QList<TesselTabWidget *> panes = panesOf(splitter);
    return column >= 0 && column < panes.size() ? panes.at(column) : nullptr;
}

TesselTabWidget *PaneManager::ensurePane(QWidget *splitter, int column)
{
    if (TesselTabWidget *pane = findPane(splitter, column))
        return pane;
    return createPane(qobject_cast<QSplitter *>(splitter), column);
}

TesselTabWidget *PaneManager::ensurePaneAt(int row, int column)
{
    const QList<QSplitter *> list = rows();
    QSplitter *splitter
        = row >= 0 && row < list.size() ? list.at(row) : insertRow(int(list.size()));
    return ensurePane(splitter, column);
}

TesselTabWidget *PaneManager::secondPane()
{
    return ensurePane(m_host->firstRow(), 1);
}

TesselTabWidget *PaneManager::terminalSidePane()
{
    if (TesselTabWidget *pane = findPane(m_host->terminalArea(), 1))
        return pane;
    m_host->showTerminalArea();
    QSplitter *area = m_host->terminalArea();
    return area ? ensurePane(area, 1) : nullptr;
}

int PaneManager::addLazyTab(TesselTabWidget *pane, const QString &path)
{
    if (!pane)
        return -1;
    auto *lazy = new LazyTab(path, pane);
    const bool graph = filekind::isGraphPath(path);
    const QString title = graph ? windowText("Grafo de conexões") : lazy->title();
    const int index = pane->addTab(lazy, title);
    pane->setTabPath(index, path, graph ? title : QString());
    return index;
}

TesselTabWidget *PaneManager::openSplitEditor(TesselTabWidget *pane, IHostedEditor *source)
{
    if (!pane || !source)
        return nullptr;
    IHostedEditor *view = source->createSplitView(pane);
    if (!view)
        return nullptr;
    m_host->wireSplitEditor(view);
    const int index = pane->addTab(view->editorWidget(), source->displayName() + tr(" [split]"));
    pane->setTabPath(index, source->filePath(), QString());
    pane->setCurrentIndex(index);
    m_host->updateScrollSync();
    return pane;
}

void PaneManager::removeRow(QSplitter *row, QSplitter *receiver)
{
    QSplitter *rowsSplitter = m_host->paneRows();
    QList<int> sizes = rowsSplitter->sizes();
    const bool apply = row && receiver && row->parentWidget() == rowsSplitter
                       && receiver->parentWidget() == rowsSplitter
                       && sizes.size() == rowsSplitter->count();
    if (apply) {
        const int from = rowsSplitter->indexOf(row);
        sizes[rowsSplitter->indexOf(receiver)] += sizes.at(from);
        sizes.removeAt(from);
    }
    if (row) {
        row->hide();
        row->setParent(nullptr);
        row->deleteLater();
    }
    if (apply)
        rowsSplitter->setSizes(sizes);
}

void PaneManager::removePane(TesselTabWidget *pane)
{
    if (!pane || pane == m_host->mainTabWidget() || pane == m_host->terminalTabWidget())
        return;
    auto *row = qobject_cast<QSplitter *>(pane->parentWidget());
    const bool inTerminal = row && row == m_host->terminalArea();

    QSplitter *rowAbove = nullptr;
    TesselTabWidget *paneAbove = nullptr;
    const bool rowGoes
        = row && !inTerminal && row != m_host->firstRow() && panesOf(row).size() == 1;
    if (rowGoes) {
        const QList<QSplitter *> list = rows();
        const qsizetype at = list.indexOf(row);
        rowAbove = at > 0 ? list.at(at - 1) : m_host->firstRow();
        paneAbove = findPane(rowAbove, columnIndex(pane));
        if (!paneAbove && !panesOf(rowAbove).isEmpty())
            paneAbove = panesOf(rowAbove).last();
    }

    QList<int> sizes;
    TesselTabWidget *neighbour = nullptr;
    if (row) {
        sizes = row->sizes();
        const int at = row->indexOf(pane);
        if (at >= 0 && sizes.size() > 1) {
            const int next = at > 0 ? at - 1 : at + 1;
            sizes[next] += sizes.at(at);
            sizes.removeAt(at);
            neighbour = qobject_cast<TesselTabWidget *>(row->widget(next));
        } else if (sizes.size() == 1) {
            sizes.clear();
        }
    }

    for (int i = pane->count() - 1; i >= 0; --i) {
        QWidget *page = pane->widget(i);
        const QString path = m_host->tabDocumentPath(page);
        pane->removeTab(i);
        if (!path.isEmpty())
            m_host->forgetClosedPath(path);
        page->deleteLater();
    }

    if (m_host->activePane() == pane) {
        TesselTabWidget *next = nullptr;
        if (inTerminal) {
            TesselTabWidget *terminal = m_host->terminalTabWidget();
            next = terminal && terminal->count() > 0 ? terminal : m_host->mainTabWidget();
        } else {
            next = neighbour ? neighbour : paneAbove ? paneAbove : m_host->mainTabWidget();
        }
        m_host->setActivePane(next);
    }

    pane->hide();
    pane->setParent(nullptr);
    pane->deleteLater();
    if (row && !sizes.isEmpty() && sizes.size() == row->count())
        row->setSizes(sizes);
    if (rowGoes)
        removeRow(row, rowAbove);

    if (inTerminal) {
        bool anyTabs = false;
        for (TesselTabWidget *terminalPane : panesOf(m_host->terminalArea()))
            anyTabs = anyTabs || terminalPane->count() > 0;
        if (!anyTabs)
            m_host->terminalArea()->hide();
    } else {
        m_host->updateScrollSync();
    }
    m_host->updateActionStates();
}

void PaneManager::collapseIfEmpty(TesselTabWidget *pane)
{
    if (!pane || pane->count() > 0 || pane == m_host->mainTabWidget())
        return;
    if (pane != m_host->terminalTabWidget()) {
        removePane(pane);
        return;
    }
    if (m_host->activePane() == pane)
        m_host->setActivePane(m_host->mainTabWidget());
    bool anyTabs = false;
    for (TesselTabWidget *terminalPane : panesOf(m_host->terminalArea()))
        anyTabs = anyTabs || terminalPane->count() > 0;
    if (!anyTabs && m_host->terminalArea())
        m_host->terminalArea()->hide();
}

void PaneManager::closePane(TesselTabWidget *pane)
{
    QPointer<TesselTabWidget> guard(pane);
    if (!pane)
        return;
    QList<QPointer<QWidget>> pages;
    for (int i = 0; i < pane->count(); ++i)
        pages.append(pane->widget(i));
    for (const QPointer<QWidget> &page : pages) {
        if (page && !m_host->confirmClosePage(page))
            return;
    }
    if (guard)
        removePane(guard);
}

void PaneManager::unsplit()
{
    if (TesselTabWidget *pane = findPane(m_host->firstRow(), 1))
        closePane(pane);
}

// Space.

int PaneManager::maxColumns(QWidget *widget) const
{
    QWidget *window = m_host->hostWindow();
    QSplitter *rowsSplitter = m_host->paneRows();
    int width = -1;
    if (window->isVisible()) {
        if (widget && widget->isVisible() && widget->width() > 0)
            width = widget->width();
        else if ((!widget || !widget->isVisible()) && rowsSplitter->width() > 0)
            width = rowsSplitter->width();
    }
    if (width < 0) {
        const QScreen *screen = window->screen();
        const int available = screen ? screen->availableGeometry().width() : 0;
        width = qMax(0, available - m_host->sideBarWidth());
    }
    return qMax(2, width / kColumnWidth);
}

int PaneManager::maxRows() const
{
    QWidget *window = m_host->hostWindow();
    QSplitter *rowsSplitter = m_host->paneRows();
    int height = 0;
    if (window->isVisible() && rowsSplitter->height() > 0) {
        height = rowsSplitter->height();
        QSplitter *terminal = m_host->terminalArea();
        if (terminal && !terminal->isHidden())
            height -= rowsSplitter->handleWidth() + terminal->height();
        height = qMax(0, height);
    } else {
        const QScreen *screen = window->screen();
        const int available = screen ? screen->availableGeometry().height() : 0;
        height = qMax(0, available - 120);
    }
    return qMax(2, height / kRowHeight);
}

bool PaneManager::canAddColumn(QWidget *row) const
{
    return row && panesOf(row).size() < maxColumns(row);
}

bool PaneManager::canAddRow() const
{
    return rows().size() < maxRows();
}

bool PaneManager::canApplyGrid(int rowCount, int cols, QString *why) const
{
    if (maxColumns(m_host->firstRow()) < cols) {
        if (why)
            *why = noWidthText();
        return false;
    }
    if (maxRows() >= rowCount)
        return true;
    if (why)
        *why = noHeightText();
    return false;
}

// Layouts.

void PaneManager::mergeInto(TesselTabWidget *source, TesselTabWidget *target)
{
    if (!source || !target || source == target)
        return;
    QWidget *current = target->currentWidget();
    while (source->count() > 0)
        transferTab(source, 0, target, target->count());
    if (current)
        target->setCurrentWidget(current);
}

void PaneManager::setGrid(int rowCount, int cols)
{
    rowCount = qMax(1, rowCount);
    cols = qMax(1, cols);
    if (maxColumns(m_host->firstRow()) < cols) {
        m_host->showStatusMessage(noWidthText(), kStatusTimeout);
        return;
    }
    if (maxRows() < rowCount) {
        m_host->showStatusMessage(noHeightText(), kStatusTimeout);
        return;
    }
    QPointer<TesselTabWidget> remembered = m_host->activePane();

    const QList<QSplitter *> current = rows();
    for (qsizetype i = current.size() - 1; i >= rowCount; --i) {
        const QList<TesselTabWidget *> panes = panesOf(current.at(i));
        for (qsizetype j = panes.size() - 1; j >= 0; --j) {
            const QList<TesselTabWidget *> kept = panesOf(current.at(rowCount - 1));
            if (kept.isEmpty())
                break;
            TesselTabWidget *target = kept.at(qMin(j, kept.size() - 1));
            if (target == panes.at(j))
                continue;
            mergeInto(panes.at(j), target);
            removePane(panes.at(j));
        }
    }
    while (rows().size() < rowCount)
        createPane(insertRow(int(rows().size())), 0);

    for (QSplitter *row : rows()) {
        const QList<TesselTabWidget *> panes = panesOf(row);
        for (qsizetype c = panes.size() - 1; c >= cols; --c) {
            mergeInto(panes.at(c), panes.at(cols - 1));
            removePane(panes.at(c));
        }
        while (panesOf(row).size() < cols)
            createPane(row, int(panesOf(row).size()));
        equalizeColumns(row);
    }
    equalizeRows();

    TesselTabWidget *active = remembered && isGridPane(m_host->paneRows(), remembered)
                                  ? remembered.data()
                                  : m_host->mainTabWidget();
    m_host->setActivePane(active);
    m_host->updateScrollSync();
    m_host->updateActionStates();
}

void PaneManager::equalizeColumns(QSplitter *splitter)
{
    if (!splitter || splitter->count() <= 1)
        return;
    const int each = splitter->width() / splitter->count();
    splitter->setSizes(QList<int>(splitter->count(), each));
}

void PaneManager::equalizeRows()
{
    QSplitter *rowsSplitter = m_host->paneRows();
    const QList<QSplitter *> list = rows();
    const int height = rowsSplitter->height();
    if (list.size() <= 1 || height <= 0)
        return;
    QSplitter *terminal = m_host->terminalArea();
    QList<int> sizes = rowsSplitter->sizes();
    int terminalSize = 0;
    if (terminal && !terminal->isHidden()) {
        const int at = rowsSplitter->indexOf(terminal);
        terminalSize = at >= 0 && at < sizes.size() ? sizes.at(at) : 0;
    }
    const int each = qMax(1, (height - terminalSize) / int(list.size()));
    for (int i = 0; i < rowsSplitter->count() && i < sizes.size(); ++i) {
        QWidget *child = rowsSplitter->widget(i);
        if (child == terminal)
            sizes[i] = terminalSize;
        else if (list.contains(qobject_cast<QSplitter *>(child)))
            sizes[i] = each;
    }
    rowsSplitter->setSizes(sizes);
}

void PaneManager::equalize()
{
    for (QSplitter *row : rows())
        equalizeColumns(row);
    equalizeRows();
}

// Moving between panes.

int PaneManager::transferTab(TesselTabWidget *from, int fromIndex, TesselTabWidget *to, int toIndex)
{
    QWidget *page = from->widget(fromIndex);
    const QString text = from->tabText(fromIndex);
    const QString tip = from->tabToolTip(fromIndex);
    const QIcon icon = from->tabIcon(fromIndex);
    TesselTabBar *fromBar = TesselTabWidget::barOf(from);
    const bool preview = fromBar && fromBar->isPreview(fromIndex);
    const QColor tag = fromBar ? fromBar->tabColor(fromIndex) : QColor();
    m_host->forgetIdleTracking(page);
    from->removeTab(fromIndex);
    if (from == to && fromIndex < toIndex)
        --toIndex;
    if (toIndex < 0 || toIndex > to->count())
        toIndex = to->count();
    const int index = to->insertTab(toIndex, page, icon, text);
    to->setTabToolTip(index, tip);
    if (TesselTabBar *toBar = TesselTabWidget::barOf(to)) {
        toBar->setPreview(index, preview);
        toBar->setTabColor(index, tag);
    }
    page->show();
    return index;
}

void PaneManager::moveTab(TesselTabWidget *from, int fromIndex, TesselTabWidget *to, int toIndex)
{
    if (!from || !to || !from->widget(fromIndex))
        return;
    if (from == to && (toIndex == fromIndex || toIndex == fromIndex + 1))
        return;
    QWidget *page = from->widget(fromIndex);
    const int index = transferTab(from, fromIndex, to, toIndex);
    to->setCurrentIndex(index);
    m_host->setActivePane(to);
    if (m_host->terminalPanes().contains(to))
        m_host->showTerminalArea();
    page->setFocus();
    m_host->updateActionStates();
    if (from != to && from->count() == 0) {
        QPointer<TesselTabWidget> emptied(from);
        QTimer::singleShot(0, this, [this, emptied] {
            if (emptied && emptied->count() == 0)
                collapseIfEmpty(emptied);
        });
    }
}

QList<TesselTabWidget *> PaneManager::visiblePanes() const
{
    QList<TesselTabWidget *> panes;
    for (QSplitter *row : rowSplittersOf(m_host->paneRows())) {
        if (row->isHidden())
            continue;
        for (TesselTabWidget *pane : panesOf(row)) {
            if (!pane->isHidden())
                panes.append(pane);
        }
    }
    return panes;
}

TesselTabWidget *PaneManager::paneRelative(QObject *pane, int step) const
{
    const QList<TesselTabWidget *> list = visiblePanes();
    if (list.isEmpty())
        return nullptr;
    const int n = int(list.size());
    const int at = int(list.indexOf(qobject_cast<TesselTabWidget *>(pane)));
    if (at < 0)
        return step < 0 ? list.last() : list.first();
    return list.at((n + ((at + step) % n)) % n);
}

void PaneManager::focusPaneRelative(int step)
{
    TesselTabWidget *target = paneRelative(activeOrMain(), step);
    if (!target)
        return;
    m_host->setActivePane(target);
    QWidget *focus = target->currentWidget() ? target->currentWidget() : target;
    focus->setFocus(Qt::OtherFocusReason);
    m_host->updateActionStates();
    m_host->scheduleTabRefresh();
}

bool PaneManager::moveTabToOtherPane(TesselTabWidget *pane, int index, int step)
{
    if (pane && pane->widget(index)) {
        TesselTabWidget *other = paneRelative(pane, step);
        if (other && other != pane) {
            moveTab(pane, index, other, -1);
            return true;
        }
    }
    m_host->showStatusMessage(windowText("Não há outro painel"), kStatusTimeout);
    return false;
}

bool PaneManager::canMoveTabToNewPane(TesselTabWidget *pane, int index, QString *why) const
{
    if (!pane || index < 0 || index >= pane->count())
        return false;
    auto *row = qobject_cast<QSplitter *>(pane->parentWidget());
    if (!row)
        return false;
    if (canAddColumn(row)) {
        if (pane->count() > 1 || pane == m_host->mainTabWidget()
            || pane == m_host->terminalTabWidget())
            return true;
        if (why)
            *why = onlyTabText();
        return false;
    }
    if (why)
        *why = noWidthText();
    return false;
}

TesselTabWidget *
PaneManager::moveTabToNewPane(QWidget *paneWidget, TesselTabWidget *from, int index)
{
    auto *pane = qobject_cast<TesselTabWidget *>(paneWidget);
    if (!from || !from->widget(index) || !isGridPane(m_host->paneRows(), pane))
        return nullptr;
    auto *row = qobject_cast<QSplitter *>(pane->parentWidget());
    if (!canAddColumn(row))
        return nullptr;
    TesselTabWidget *created = createPane(row, columnIndex(pane) + 1);
    moveTab(from, index, created, -1);
    return created;
}

// Splitting.

bool PaneManager::startSplit(TesselTabWidget **pane, IHostedEditor **source)
{
    *source = m_host->currentHostedEditor();
    TesselTabWidget *active = m_host->activePane();
    *pane = isGridPane(m_host->paneRows(), active) ? active : m_host->mainTabWidget();
    if (*source)
        return true;
    if (!(*pane)->currentWidget())
        return false;
    if ((*pane)->count() <= 1) {
        m_host->showStatusMessage(onlyTabText(), kStatusTimeout);
        return false;
    }
    return true;
}

void PaneManager::finishSplit(TesselTabWidget *pane, TesselTabWidget *target, IHostedEditor *source)
{
    if (source)
        openSplitEditor(target, source);
    else if (target != pane)
        moveTab(pane, pane->currentIndex(), target, -1);
}

void PaneManager::splitRight()
{
    TesselTabWidget *pane = nullptr;
    IHostedEditor *source = nullptr;
    if (!startSplit(&pane, &source))
        return;
    auto *row = qobject_cast<QSplitter *>(pane->parentWidget());
    const int column = columnIndex(pane);
    TesselTabWidget *target = nullptr;
    if (canAddColumn(row)) {
        target = createPane(row, column + 1);
    } else {
        target = findPane(row, column + 1);
        if (!target)
            target = findPane(row, column - 1);
    }
    if (!target) {
        m_host->showStatusMessage(noWidthText(), kStatusTimeout);
        return;
    }
    finishSplit(pane, target, source);
}

void PaneManager::splitDown()
{
    TesselTabWidget *pane = nullptr;
    IHostedEditor *source = nullptr;
    if (!startSplit(&pane, &source))
        return;
    const QList<QSplitter *> list = rows();
    auto *row = qobject_cast<QSplitter *>(pane->parentWidget());
    const bool inTerminal = row && row == m_host->terminalArea();
    const int n = inTerminal ? int(list.size()) - 1 : int(list.indexOf(row));
    TesselTabWidget *target = nullptr;
    if (canAddRow()) {
        target = createPane(insertRow(n + 1), 0);
    } else {
        QList<QSplitter *> candidates;
        if (inTerminal) {
            candidates << list.last();
        } else {
            if (n + 1 < list.size())
                candidates << list.at(n + 1);
            if (n > 0)
                candidates << list.at(n - 1);
        }
        for (QSplitter *candidate : std::as_const(candidates)) {
            const QList<TesselTabWidget *> panes = panesOf(candidate);
            if (panes.isEmpty())
                continue;
            target = findPane(candidate, columnIndex(pane));
            if (!target)
                target = panes.last();
            break;
        }
    }
    if (!target) {
        m_host->showStatusMessage(noHeightText(), kStatusTimeout);
        return;
    }
    finishSplit(pane, target, source);
}

// Drop zones and the empty-pane hint.

QList<EdgeDropZone *> PaneManager::dropZones() const
{
    QList<EdgeDropZone *> zones;
    for (const DropZone &record : m_dropZones) {
        if (record.zone)
            zones.append(record.zone);
    }
    return zones;
}

void PaneManager::addDropZone(TesselTabWidget *pane, const QRect &geometry, bool bottom)
{
    QPointer<TesselTabWidget> guard(pane);
    auto *zone = new EdgeDropZone(
        [this, guard, bottom](TesselTabWidget *source, int index) {
            zoneDrop(guard, bottom, source, index);
        },
        m_host->editorContainer());
    zone->setObjectName(bottom ? QStringLiteral("paneBottomDropZone")
                               : QStringLiteral("paneRightDropZone"));
    zone->setGeometry(geometry);
    zone->raise();
    zone->show();
    m_dropZones.append({pane, zone, bottom});
}

void PaneManager::zoneDrop(QPointer<TesselTabWidget> pane,
                           bool bottom,
                           TesselTabWidget *source,
                           int index)
{
    if (!pane || !source || !source->widget(index))
        return;
    if (bottom) {
        const qsizetype r = rows().indexOf(qobject_cast<QSplitter *>(pane->parentWidget()));
        if (r < 0 || !canAddRow())
            return;
        moveTab(source, index, createPane(insertRow(int(r) + 1), 0), -1);
        return;
    }
    if (!isGridPane(m_host->paneRows(), pane))
        return;
    auto *row = qobject_cast<QSplitter *>(pane->parentWidget());
    if (!canAddColumn(row))
        return;
    moveTab(source, index, createPane(row, columnIndex(pane) + 1), -1);
}

void PaneManager::onTabDragActive(bool active)
{
    for (const DropZone &record : std::as_const(m_dropZones)) {
        if (record.zone) {
            record.zone->hide();
            record.zone->deleteLater();
        }
    }
    m_dropZones.clear();

    QWidget *container = m_host->editorContainer();
    EdgeDropZone *terminalZone = m_host->terminalDropZone();
    EdgeDropZone *sideZone = m_host->terminalSideDropZone();
    EdgeDropZone *mainZone = m_host->mainPaneDropZone();
    if (!container || !terminalZone || !sideZone || !mainZone)
        return;
    if (!active) {
        terminalZone->hide();
        sideZone->hide();
        mainZone->hide();
        return;
    }

    const QRect c = container->rect();
    const int h = qMax(c.height() / 12, 20);
    const int stripTop = c.bottom() + 1 - h;
    const int w = qMax(c.width() / 3, 60);
    terminalZone->setGeometry(c.left(), stripTop, c.width() - w, h);
    sideZone->setGeometry(c.right() - w + 1, stripTop, w, h);
    mainZone->setGeometry(c.left(), c.top(), c.width(), c.height() - h);
    TesselTabWidget *main = m_host->mainTabWidget();
    if (main && main->count() == 0) {
        mainZone->raise();
        mainZone->show();
    } else {
        mainZone->hide();
    }

    TesselTabWidget *source = TesselTabWidget::dragSource;
    const bool rowOk = canAddRow();
    QSplitter *terminalArea = m_host->terminalArea();
    for (QSplitter *row : rowSplittersOf(m_host->paneRows())) {
        if (row->isHidden())
            continue;
        const QList<TesselTabWidget *> panes = panesOf(row);
        for (TesselTabWidget *pane : panes) {
            if (pane->isHidden())
                continue;
            const bool lastTab = pane == source && pane->count() == 1 && pane != main
                                 && pane != m_host->terminalTabWidget();
            const bool rightOk = canAddColumn(row) && !lastTab;
            const bool bottomOk = row != terminalArea && rowOk && !(lastTab && panes.size() == 1);
            const QRect r(pane->mapTo(container, QPoint(0, 0)), pane->size());
            const int zoneW = qMax(r.width() / 12, 24);
            const int top = r.top() + (pane->tabBar()->isVisible() ? pane->tabBar()->height() : 0);
            const int bottomEdge = qMin(r.bottom(), stripTop - 1);
            if (bottomOk) {
                const int zoneH = qMax(r.height() / 12, 20);
                const int zoneTop = bottomEdge - zoneH + 1;
                const int rightEnd = r.right() - (rightOk ? zoneW : 0);
                if (zoneTop - top >= 24 && r.left() < rightEnd)
                    addDropZone(
                        pane, QRect(r.left(), zoneTop, rightEnd - r.left() + 1, zoneH), true);
            }
            if (rightOk && bottomEdge - top >= 24)
                addDropZone(
                    pane, QRect(r.right() - zoneW + 1, top, zoneW, bottomEdge - top + 1), false);
        }
    }
    terminalZone->raise();
    terminalZone->show();
    sideZone->raise();
    sideZone->show();
}

void PaneManager::installEmptyHint(TesselTabWidget *pane)
{
    if (!pane)
        return;
    auto *hint = new EmptyPaneHint(pane);
    QPointer<TesselTabWidget> guard(pane);
    hint->onTabDropped = [this, guard](TesselTabWidget *source, int index) {
        if (guard)
            moveTab(source, index, guard, -1);
    };
    auto *layout = new QVBoxLayout(hint);
    layout->addStretch();
    auto *label
        = new QLabel(windowText("Arraste uma aba para cá, ou clique aqui e abra um arquivo"), hint);
    label->setAlignment(Qt::AlignHCenter);
    label->setWordWrap(true);
    layout->addWidget(label);
    auto *line = new QHBoxLayout;
    line->addStretch();
    auto *close = new QToolButton(hint);
    close->setObjectName(QStringLiteral("emptyPaneClose"));
    close->setText(windowText("Fechar painel"));
    close->setAutoRaise(true);
    close->setCursor(Qt::PointingHandCursor);
    close->setFocusPolicy(Qt::NoFocus);
    close->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(close, &QToolButton::clicked, this, [this, guard] {
        if (guard && guard->count() == 0)
            removePane(guard);
    });
    line->addWidget(close);
    line->addStretch();
    layout->addLayout(line);
    layout->addStretch();
    pane->setEmptyWidget(hint);
}
