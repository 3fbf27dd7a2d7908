#include "workspace/links/linkspanel.h"

#include "app/runtime/inflight.h"
#include "app/text/textcodec.h"
#include "workspace/canvasindex.h"
#include "workspace/links/notelinks.h"
#include "workspace/links/vaultindex.h"
#include "workspace/noteindexcache.h"

#include <QApplication>
#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

constexpr int kPathRole = Qt::UserRole;
constexpr int kLineRole = Qt::UserRole + 1;
constexpr int kTermRole = Qt::UserRole + 2;
constexpr int kWrapRole = Qt::UserRole + 20;
constexpr int kScanLimit = 10000;
constexpr qreal kColumnX = 260;
constexpr qreal kRowStep = 44;
constexpr int kLabelWidth = 150;

// The diagram: double-clicking a neighbour opens it.
class LinkGraphView : public QGraphicsView
{
public:
    LinkGraphView(QGraphicsScene *scene, QWidget *parent)
        : QGraphicsView(scene, parent)
    {}
    ~LinkGraphView() override = default;

    std::function<void(const QString &)> open;

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override
    {
        for (QGraphicsItem *item = itemAt(event->pos()); item; item = item->parentItem()) {
            const QString path = item->data(0).toString();
            if (!path.isEmpty()) {
                if (open)
                    open(path);
                return;
            }
        }
        QGraphicsView::mouseDoubleClickEvent(event);
    }
};

// Hint rows wrap to the width of the column.
class WrappingRowDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const auto *view = qobject_cast<const QTreeView *>(option.widget);
        if (!view || !index.data(kWrapRole).toBool())
            return QStyledItemDelegate::sizeHint(option, index);
        int depth = 1;
        for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
            ++depth;
        const int width = std::max(1, view->columnWidth(0) - depth * view->indentation());
        QStyleOptionViewItem copy(option);
        copy.rect = QRect(0, 0, width, 16777215);
        return QStyledItemDelegate::sizeHint(copy, index);
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.data(kWrapRole).toBool())
            option->features |= QStyleOptionViewItem::WrapText;
    }
};

bool samePath(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

LinksPanel::LinksPanel(QWidget *parent)
    : QWidget(parent)
{
    m_toolbar = new QWidget(this);
    auto *bar = new QHBoxLayout(m_toolbar);
    bar->setContentsMargins(4, 2, 4, 2);
    bar->setSpacing(2);
    m_listButton = new QToolButton(m_toolbar);
    m_listButton->setText(tr("Lista"));
    m_listButton->setCheckable(true);
    m_listButton->setChecked(true);
    m_diagramButton = new QToolButton(m_toolbar);
    m_diagramButton->setText(tr("Diagrama"));
    m_diagramButton->setCheckable(true);
    m_modeGroup = new QButtonGroup(this);
    m_modeGroup->setExclusive(true);
    m_modeGroup->addButton(m_listButton, 0);
    m_modeGroup->addButton(m_diagramButton, 1);
    bar->addWidget(m_listButton);
    bar->addWidget(m_diagramButton);
    bar->addStretch();

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("linksTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setColumnCount(1);
    m_tree->setItemDelegate(new WrappingRowDelegate(m_tree));

    m_scene = new QGraphicsScene(this);
    auto *graph = new LinkGraphView(m_scene, this);
    graph->setRenderHint(QPainter::Antialiasing, true);
    graph->setDragMode(QGraphicsView::ScrollHandDrag);
    graph->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    graph->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const QPointer<LinksPanel> self(this);
    graph->open = [self](const QString &path) {
        if (self)
            emit self->openNote(path);
    };
    m_graphView = graph;

    m_stack = new QStackedWidget(this);
    m_stack->addWidget(m_tree);
    m_stack->addWidget(m_graphView);

    m_statusLabel = new QLabel(this);
    m_statusLabel->setWordWrap(true);
    m_statusLabel->setAlignment(Qt::AlignCenter);
    m_statusLabel->setMargin(12);
    m_statusLabel->setEnabled(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolbar);
    layout->addWidget(m_statusLabel);
    layout->addWidget(m_stack, 1);

    m_textTimer = new QTimer(this);
    m_textTimer->setSingleShot(true);
    m_textTimer->setInterval(250);
    connect(m_textTimer, &QTimer::timeout, this, &LinksPanel::onTextTimer);
    m_scanTimer = new QTimer(this);
    m_scanTimer->setSingleShot(true);
    m_scanTimer->setInterval(150);
    connect(m_scanTimer, &QTimer::timeout, this, &LinksPanel::startScan);
    m_searchingTimer = new QTimer(this);
    m_searchingTimer->setSingleShot(true);
    m_searchingTimer->setInterval(200);
    connect(m_searchingTimer, &QTimer::timeout, this, [this] {
        if (!m_scanning)
            return;
        clearViews();
        setStatus(tr("Procurando conexões…"));
    });

    connect(m_modeGroup, &QButtonGroup::idClicked, m_stack, &QStackedWidget::setCurrentIndex);
    connect(m_stack, &QStackedWidget::currentChanged, this, [this](int page) {
        if (page != 1 || !m_diagramDirty)
            return;
        m_diagramDirty = false;
        drawDiagram(QFileInfo(m_notePath).completeBaseName(), m_incoming, m_outgoing);
    });
    connect(m_tree->header(), &QHeaderView::sectionResized, this, [this] {
        if (m_relayoutPending)
            return;
        m_relayoutPending = true;
        QTimer::singleShot(0, this, [this] {
            m_relayoutPending = false;
            m_tree->doItemsLayout();
        });
    });
    connect(m_tree, &QTreeWidget::itemActivated, this, &LinksPanel::onItemActivated);

    setStatus(tr("Abra uma nota Markdown para ver as conexões."));
}

LinksPanel::~LinksPanel() = default;

QString LinksPanel::noteDisplayName(const QString &path)
{
    const QFileInfo info(path);
    return notelinks::isMarkdownSuffix(info.suffix()) ? info.completeBaseName() : info.fileName();
}

void LinksPanel::setWorkspaceRoot(const QString &root)
{
    m_workspaceRoot = root;
}

void LinksPanel::setNotePath(const QString &path)
{
    if (path == m_notePath)
        return;
    m_notePath = path;
    m_noteText.clear();
    m_noteTextSet = false;
    if (isVisible())
        refresh();
}

void LinksPanel::setNoteText(const QString &text)
{
    if (m_noteTextSet && text == m_noteText)
        return;
    m_noteText = text;
    m_noteTextSet = true;
    m_diskText.clear();
    if (isVisible() && m_index && !m_scanning && m_scanNotePath == m_notePath)
        m_textTimer->start();
}

void LinksPanel::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if ((m_notePath != m_scanNotePath || m_workspaceRoot != m_scanRoot) && isVisible())
        refresh();
}

void LinksPanel::refresh()
{
    QString message;
    if (m_notePath.isEmpty() || !notelinks::isMarkdownSuffix(QFileInfo(m_notePath).suffix()))
        message = tr("Abra uma nota Markdown para ver as conexões.");
    else if (m_workspaceRoot.isEmpty())
        message = tr("Sem pasta de trabalho para varrer.");
    if (!message.isEmpty()) {
        m_scanTimer->stop();
        m_searchingTimer->stop();
        ++m_scanGeneration;
        m_scanning = false;
        clearViews();
        setStatus(message);
        return;
    }
    m_scanNotePath = m_notePath;
    m_scanRoot = m_workspaceRoot;
    ++m_scanGeneration;
    m_scanning = true;
    m_searchingTimer->start();
    m_scanTimer->start();
}

void LinksPanel::startScan()
{
    if (!m_scanning)
        return;
    const QString root = m_scanRoot;
    const QString note = m_scanNotePath;
    const int generation = m_scanGeneration;
    const QPointer<LinksPanel> self(this);
    auto deliver = [self, generation](ScanResult result) {
        QMetaObject::invokeMethod(
            qApp,
            [self, generation, result = std::move(result)] {
                if (!self || self->m_scanGeneration != generation)
                    return;
                self->applyScan(result);
            },
            Qt::QueuedConnection);
    };
    inflight::start("LinksPanel::startScan", [root, note, deliver] {
        ScanResult result;
        try {
            result = scanConnections(root, note, kScanLimit);
        } catch (...) {
            deliver(ScanResult());
            throw;
        }
        deliver(std::move(result));
    });
}

LinksPanel::ScanResult
LinksPanel::scanConnections(const QString &root, const QString &notePath, int limit)
{
    ScanResult result;
    if (root.isEmpty() || notePath.isEmpty())
        return result;
    auto index = std::make_shared<const notelinks::VaultIndex>(root);
    result.index = index;
    result.text = textcodec::readUtf8File(notePath);
    const QFileInfo noteInfo(notePath);
    const QString baseName = noteInfo.completeBaseName();
    const QString fileName = noteInfo.fileName();
    const QRegularExpression pattern = notelinks::mentionPattern(baseName);

    const QStringList &notes = index->notes();
    const qsizetype count = std::min<qsizetype>(notes.size(), std::max(0, limit));
    for (qsizetype n = 0; n < count; ++n) {
        const QString &t = notes.at(n);
        if (samePath(t, notePath))
            continue;
        const QString d = textcodec::readUtf8File(t);
        if (!d.contains(baseName, Qt::CaseInsensitive) && !d.contains(QLatin1Char('%')))
            continue;
        bool links = false;
        if (d.contains(QLatin1Char('['))) {
            for (QString target : notelinks::extractLinks(d)) {
                while (target.endsWith(QLatin1Char('/')))
                    target.chop(1);
                const QString last = target.mid(target.lastIndexOf(QLatin1Char('/')) + 1);
                if (!samePath(last, baseName) && !samePath(last, fileName))
                    continue;
                const QString resolved = index->resolve(t, target);
                if (!resolved.isEmpty() && samePath(resolved, notePath)) {
                    links = true;
                    break;
                }
            }
        }
        if (links) {
            result.incoming.append({noteDisplayName(t), t, 0});
            continue;
        }
        const int line = notelinks::firstMatchLine(d, pattern);
        if (line >= 1)
            result.mentions.append({noteDisplayName(t), t, line});
    }

    const QDir rootDir(index->root());
    if (!index->root().isEmpty()) {
        const QString canvasCache = noteindex::canvasCacheFile(noteindex::cacheFile(index->root()));
        for (const noteindex::CanvasEntry &entry : noteindex::canvasEntries(*index, canvasCache)) {
            for (const QString &target : entry.linkTargets) {
                const QString absolute = QDir::cleanPath(rootDir.absoluteFilePath(target));
                if (!samePath(absolute, notePath))
                    continue;
                const QString p = QDir::cleanPath(rootDir.absoluteFilePath(entry.path));
                result.incoming.append({noteDisplayName(p), p, 0});
                break;
            }
        }
    }
    return result;
}

void LinksPanel::applyScan(const ScanResult &result)
{
    m_searchingTimer->stop();
    m_scanning = false;
    m_index = result.index;
    m_diskText = result.text;
    m_incoming.clear();
    for (const LinkRow &row : result.incoming)
        m_incoming.append({row.label, row.path});
    m_mentions = result.mentions;
    rebuild(m_incoming, outgoingLinks());
    emit scanFinished();
}

QList<LinksPanel::Pair> LinksPanel::outgoingLinks()
{
    QList<Pair> out;
    if (!m_index || m_notePath.isEmpty())
        return out;
    const QString &source = m_noteTextSet ? m_noteText : m_diskText;
    if (m_index != m_resolveCacheIndex || m_notePath != m_resolveCachePath) {
        m_resolveCache.clear();
        m_resolveCacheIndex = m_index;
        m_resolveCachePath = m_notePath;
    }
    QSet<QString> seen;
    for (const QString &target : notelinks::extractLinks(source)) {
        auto cached = m_resolveCache.constFind(target);
        QString resolved;
        if (cached != m_resolveCache.cend()) {
            resolved = *cached;
        } else {
            resolved = m_index->resolve(m_notePath, target);
            m_resolveCache.insert(target, resolved);
        }
        const QString key = (resolved.isEmpty() ? target : resolved).toLower();
        if (seen.contains(key))
            continue;
        seen.insert(key);
        if (resolved.isEmpty())
            out.append({tr("%1 (não encontrada)").arg(target), QString()});
        else
            out.append({noteDisplayName(resolved), resolved});
    }
    return out;
}

void LinksPanel::onTextTimer()
{
    if (!m_index || m_scanning || m_scanNotePath != m_notePath)
        return;
    const QList<Pair> fresh = outgoingLinks();
    if (m_outgoingValid && fresh == m_outgoing)
        return;
    rebuild(m_incoming, fresh);
}

void LinksPanel::clearViews()
{
    m_tree->clear();
    m_scene->clear();
}

void LinksPanel::setStatus(const QString &text)
{
    m_statusLabel->setText(text);
    m_statusLabel->setVisible(!text.isEmpty());
    m_toolbar->setVisible(text.isEmpty());
    m_stack->setVisible(text.isEmpty());
}

void LinksPanel::rebuild(const QList<Pair> &incoming, const QList<Pair> &outgoing)
{
    m_outgoing = outgoing;
    m_outgoingValid = true;
    clearViews();
    m_diagramDirty = false;
    const QString title = QFileInfo(m_notePath).completeBaseName();
    if (incoming.isEmpty() && outgoing.isEmpty() && m_mentions.isEmpty()) {
        setStatus(tr("Esta nota ainda não tem conexões.\nEscreva [[nome da nota]] para ligá-la "
                     "a outra."));
        return;
    }
    const auto group = [this](const QString &text) {
        auto *item = new QTreeWidgetItem(m_tree, {text});
        item->setFlags(item->flags() & ~Qt::ItemIsSelectable);
        return item;
    };
    QTreeWidgetItem *in = group(tr("Links de entrada (%1)").arg(incoming.size()));
    for (const Pair &pair : incoming) {
        auto *row = new QTreeWidgetItem(in, {pair.first});
        row->setToolTip(0, pair.second);
        row->setData(0, kPathRole, pair.second);
    }
    in->setExpanded(true);
    QTreeWidgetItem *out = group(tr("Links de saída (%1)").arg(outgoing.size()));
    for (const Pair &pair : outgoing) {
        auto *row = new QTreeWidgetItem(out, {pair.first});
        if (pair.second.isEmpty()) {
            row->setDisabled(true);
            continue;
        }
        row->setToolTip(0, pair.second);
        row->setData(0, kPathRole, pair.second);
    }
    out->setExpanded(true);
    if (!m_mentions.isEmpty()) {
        QTreeWidgetItem *named = group(tr("Menções (%1)").arg(m_mentions.size()));
        named->setToolTip(0,
                          tr("Notas que citam esta pelo nome, sem um wikilink. Abrir posiciona "
                             "na menção."));
        for (const LinkRow &mention : std::as_const(m_mentions)) {
            auto *row = new QTreeWidgetItem(named, {mention.label});
            row->setToolTip(0, mention.path);
            row->setData(0, kPathRole, mention.path);
            row->setData(0, kLineRole, mention.line);
            row->setData(0, kTermRole, title);
        }
        named->setExpanded(true);
    }
    if (m_stack->currentIndex() == 1)
        drawDiagram(title, incoming, outgoing);
    else
        m_diagramDirty = true;
    setStatus(QString());
}

void LinksPanel::drawDiagram(const QString &title,
                             const QList<Pair> &incoming,
                             const QList<Pair> &outgoing)
{
    m_scene->clear();
    const QPalette pal = palette();
    const QFontMetrics metrics(m_graphView->font());
    addNode(metrics.elidedText(title, Qt::ElideRight, kLabelWidth),
            0,
            0,
            pal.color(QPalette::Highlight),
            QString());
    placeColumn(incoming, -kColumnX, true);
    placeColumn(outgoing, kColumnX, false);
    m_scene->setSceneRect(m_scene->itemsBoundingRect().adjusted(-40, -40, 40, 40));
    auto *view = static_cast<QGraphicsView *>(m_graphView);
    view->resetTransform();
    view->centerOn(0, 0);
}

void LinksPanel::placeColumn(const QList<Pair> &pairs, qreal x, bool incomingSide)
{
    const QPalette pal = palette();
    const QColor mid = pal.color(QPalette::Mid);
    const QColor link = pal.color(QPalette::Link);
    const QColor green = pal.color(QPalette::Window).lightness() >= 128 ? QColor(46, 125, 50)
                                                                        : QColor(129, 199, 132);
    const QFontMetrics metrics(m_graphView->font());
    const qsizetype n = pairs.size();
    for (qsizetype i = 0; i < n; ++i) {
        const qreal y = (qreal(i) - qreal(n - 1) / 2.0) * kRowStep;
        QPen pen(mid, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
        QGraphicsLineItem *edge = m_scene->addLine(x, y, 0, 0, pen);
        edge->setZValue(0);
        const Pair &pair = pairs.at(i);
        const QColor fill = pair.second.isEmpty() ? mid : incomingSide ? link : green;
        addNode(
            metrics.elidedText(pair.first, Qt::ElideRight, kLabelWidth), x, y, fill, pair.second);
    }
}

void LinksPanel::addNode(
    const QString &label, qreal x, qreal y, const QColor &fill, const QString &path)
{
    const QColor text = fill.lightness() > 150 ? QColor(20, 20, 20) : QColor(245, 245, 245);
    auto *rect = m_scene->addRect(QRectF(x - 84, y - 13, 168, 26), QPen(fill.darker(140)), fill);
    rect->setData(0, path);
    rect->setZValue(1);
    auto *caption = new QGraphicsSimpleTextItem(label, rect);
    caption->setFont(QFont());
    caption->setBrush(text);
    const QRectF box = caption->boundingRect();
    caption->setPos(x - box.width() / 2, y - box.height() / 2);
    caption->setData(0, path);
    caption->setZValue(2);
}

void LinksPanel::onItemActivated(QTreeWidgetItem *item)
{
    if (!item || m_scanning)
        return;
    const QString path = item->data(0, kPathRole).toString();
    if (path.isEmpty())
        return;
    const int line = item->data(0, kLineRole).toInt();
    if (line <= 0)
        emit openNote(path);
    else
        emit openNoteAt(path, line, item->data(0, kTermRole).toString());
}
