#include "window/palette/commandpalette.h"

#include "app/themes/busybar.h"
#include "codeintel/text/fuzzy.h"
#include "window/icons/icons.h"
#include "window/menus/actiontext.h"

#include <QApplication>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QProgressBar>
#include <QStyledItemDelegate>
#include <QThreadPool>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

constexpr char kEmptyText[] = "emptyText";

QIcon fileRowIcon(const QString &path)
{
    QIcon icon = icons::forFile(path);
    if (!icon.isNull())
        return icon;
    static std::unique_ptr<QFileIconProvider> provider;
    if (!provider)
        provider = std::make_unique<QFileIconProvider>();
    icon = provider->icon(QFileInfo(path));
    if (!icon.isNull())
        return icon;
    return icons::icon(QStringLiteral("document-text"));
}

// Paints the empty-list text over an empty viewport.
class PaletteListView : public QListView
{
public:
    using QListView::QListView;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QListView::paintEvent(event);
        const QString text = property(kEmptyText).toString();
        if ((model() && model()->rowCount() > 0) || text.isEmpty())
            return;
        QPainter painter(viewport());
        QColor colour = palette().color(QPalette::Text);
        colour.setAlpha(120);
        painter.setPen(colour);
        painter.drawText(viewport()->rect().adjusted(16, 16, -16, -16),
                         Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap,
                         text);
    }
};

class PaletteDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const QRect r = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        painter->save();
        if (selected)
            painter->fillRect(r, option.palette.highlight());
        const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
        if (!icon.isNull())
            icon.paint(painter, QRect(r.left() + 8, r.top() + (r.height() - 16) / 2, 16, 16));
        const QColor text = selected ? option.palette.color(QPalette::HighlightedText)
                                     : option.palette.color(QPalette::Text);
        QColor hintColour = text;
        hintColour.setAlpha(150);
        const QString hint = index.data(Qt::UserRole).toString();
        int reserved = 0;
        if (!hint.isEmpty()) {
            const int advance = option.fontMetrics.horizontalAdvance(hint);
            painter->setPen(hintColour);
            painter->drawText(QRect(r.right() - advance - 16, r.top(), advance + 8, r.height()),
                              Qt::AlignRight | Qt::AlignVCenter,
                              hint);
            reserved = advance + 8;
        }
        const QRect labelRect(
            r.left() + 32, r.top(), r.right() - (r.left() + 32) - reserved - 12, r.height());
        const QString label = option.fontMetrics.elidedText(
            index.data(Qt::DisplayRole).toString(), Qt::ElideRight, std::max(labelRect.width(), 0));
        painter->setPen(text);
        painter->drawText(labelRect, Qt::AlignLeft | Qt::AlignVCenter, label);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(size.height(), 24));
        return size;
    }
};

bool betterPair(const QPair<int, int> &a, const QPair<int, int> &b)
{
    if (a.first != b.first)
        return a.first > b.first;
    return a.second < b.second;
}

} // namespace

// ---- model

int PaletteListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant PaletteListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    const PaletteItem &item = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return item.text;
    case Qt::DecorationRole:
        if (item.icon.isNull() && item.kind == PaletteItem::File)
            return fileRowIcon(item.data.toString());
        return item.icon;
    case Qt::ToolTipRole:
        return item.detail.isEmpty() ? item.text : item.detail;
    case Qt::UserRole:
        return item.hint;
    default:
        return QVariant();
    }
}

void PaletteListModel::setRows(const QList<PaletteItem> &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

// ---- palette

CommandPalette::CommandPalette(QWidget *parent)
    : QDialog(parent, Qt::Popup)
    , m_alive(std::make_shared<bool>(true))
{
    setObjectName(QStringLiteral("commandPalette"));

    m_input = new QLineEdit(this);
    m_input->setObjectName(QStringLiteral("paletteInput"));
    m_input->setClearButtonEnabled(false);
    m_input->setPlaceholderText(
        tr("Buscar arquivos, > comandos, # símbolos, : linha, @ tarefas, ? ajuda"));
    m_input->installEventFilter(this);

    m_busy = new QProgressBar(this);
    m_busy->setObjectName(QStringLiteral("paletteBusy"));
    m_busy->setTextVisible(false);
    m_busy->setFixedHeight(4);
    busybar::setBusy(m_busy, false);

    m_list = new PaletteListView(this);
    m_list->setObjectName(QStringLiteral("paletteList"));
    m_list->setUniformItemSizes(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setItemDelegate(new PaletteDelegate(m_list));
    m_list->setFocusPolicy(Qt::NoFocus);
    m_model = new PaletteListModel(this);
    m_list->setModel(m_model);

    m_legend = new QLabel(this);
    m_legend->setObjectName(QStringLiteral("paletteLegend"));
    m_legend->setTextFormat(Qt::RichText);
    m_legend->setText(QStringLiteral("<b>&gt;</b> %1 &nbsp; <b>#</b> %2 &nbsp; <b>##</b> %3 "
                                     "&nbsp; <b>:</b> %4 &nbsp; <b>@</b> %5 &nbsp; <b>?</b> %7 "
                                     "&nbsp; %6")
                          .arg(tr("comandos"),
                               tr("símbolos/funções"),
                               tr("símbolos do espaço"),
                               tr("linha"),
                               tr("tarefas"),
                               tr("(sem prefixo) arquivos"),
                               tr("ajuda")));
    QColor legendColour = palette().color(QPalette::Text);
    legendColour.setAlpha(150);
    m_legend->setStyleSheet(
        QStringLiteral("#paletteLegend { color: %1; }").arg(legendColour.name(QColor::HexArgb)));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(4);
    layout->addWidget(m_input);
    layout->addWidget(m_busy);
    layout->addWidget(m_list, 1);
    layout->addWidget(m_legend);

    connect(m_input, &QLineEdit::textChanged, this, &CommandPalette::onTextChanged);
    connect(m_list, &QListView::clicked, this, [this] { activateCurrent(); });
}

CommandPalette::~CommandPalette()
{
    *m_alive = false;
}

QString CommandPalette::prefixOf(int mode)
{
    switch (mode) {
    case Commands:
        return QStringLiteral(">");
    case Symbols:
        return QStringLiteral("#");
    case LineMode:
        return QStringLiteral(":");
    case Tasks:
        return QStringLiteral("@");
    case WorkspaceSymbols:
        return QStringLiteral("##");
    case Help:
        return QStringLiteral("?");
    default:
        return QString();
    }
}

QString CommandPalette::cleanActionText(const QString &text)
{
    return actiontext::plainLabel(text);
}

void CommandPalette::showInMode(int mode)
{
    m_mode = -1;
    const QString prefix = prefixOf(mode);
    {
        const QSignalBlocker block(m_input);
        m_input->setText(prefix);
    }
    QWidget *owner = parentWidget() ? parentWidget()->window() : nullptr;
    if (owner) {
        const QRect g = owner->geometry();
        const int w = std::max(std::min(int(0.6 * g.width()), 760), 440);
        setGeometry(g.x() + (g.width() - w) / 2, g.y() + int(0.12 * g.height()), w, 420);
    } else {
        resize(640, 420);
    }
    onTextChanged(prefix);
    show();
    raise();
    m_input->setFocus(Qt::PopupFocusReason);
    m_input->end(false);
}

void CommandPalette::setItems(const QList<PaletteItem> &items, bool loading)
{
    m_items = items;
    m_matchTexts.clear();
    m_canNarrow = false;
    m_loading = loading;
    busybar::setBusy(m_busy, loading);
    refresh();
}

void CommandPalette::onTextChanged(const QString &text)
{
    int mode = Files;
    QString query = text;
    if (text.startsWith(QLatin1Char('>'))) {
        mode = Commands;
        query = text.mid(1);
    } else if (text.startsWith(QLatin1String("##"))) {
        mode = WorkspaceSymbols;
        query = text.mid(2);
    } else if (text.startsWith(QLatin1Char('#'))) {
        mode = Symbols;
        query = text.mid(1);
    } else if (text.startsWith(QLatin1Char(':'))) {
        mode = LineMode;
        query = text.mid(1);
    } else if (text.startsWith(QLatin1Char('@'))) {
        mode = Tasks;
        query = text.mid(1);
    } else if (text.startsWith(QLatin1Char('?'))) {
        mode = Help;
        query = text.mid(1);
    }
    m_query = query;
    if (mode != m_mode) {
        m_mode = mode;
        m_items.clear();
        m_matchTexts.clear();
        m_canNarrow = false;
        emit modeRequested(mode);
    }
    refresh();
}

void CommandPalette::rebuildMatchCache()
{
    m_matchTexts.clear();
    m_matchTexts.reserve(m_items.size());
    for (const PaletteItem &item : std::as_const(m_items))
        m_matchTexts.append((item.detail.isEmpty() ? item.text : item.detail).toLower());
}

CommandPalette::Scored CommandPalette::score(const QString &query,
                                             const QStringList &texts,
                                             const QList<int> *candidates,
                                             int count)
{
    Scored result;
    std::vector<QPair<int, int>> pairs;
    for (int i = 0; i < count; ++i) {
        const int index = candidates ? candidates->at(i) : i;
        const int s = fuzzy::score(query, texts.at(index));
        if (s < 0)
            continue;
        pairs.emplace_back(s, index);
        result.matches.append(index);
    }
    const auto keep = std::min<std::size_t>(pairs.size(), kMaxRows);
    std::partial_sort(pairs.begin(), pairs.begin() + keep, pairs.end(), betterPair);
    result.best.reserve(qsizetype(keep));
    for (std::size_t i = 0; i < keep; ++i)
        result.best.append(pairs[i]);
    return result;
}

void CommandPalette::refresh()
{
    const quint64 generation = ++m_generation;
    m_scoring = false;
    if (m_mode == LineMode) {
        busybar::setBusy(m_busy, m_loading);
        QList<PaletteItem> rows;
        bool ok = false;
        const int line = m_query.trimmed().toInt(&ok, 10);
        if (ok && line >= 1) {
            PaletteItem item;
            item.kind = PaletteItem::Line;
            item.text = tr("Ir para a linha %1").arg(line);
            item.data = line - 1;
            rows.append(item);
        }
        m_model->setRows(rows);
        if (!rows.isEmpty())
            m_list->setCurrentIndex(m_model->index(0));
        return;
    }
    if (m_query.isEmpty()) {
        busybar::setBusy(m_busy, m_loading);
        m_canNarrow = false;
        showRows(m_items.mid(0, kMaxRows), false);
        return;
    }
    const bool cached = m_matchTexts.size() == m_items.size();
    const QString q = m_query.toLower();
    const bool narrow = m_canNarrow && !m_lastQuery.isEmpty() && q.startsWith(m_lastQuery);
    const int count = int(narrow ? m_lastMatches.size() : m_items.size());
    if (count < kBackgroundScoring) {
        if (!cached)
            rebuildMatchCache();
        busybar::setBusy(m_busy, m_loading);
        applyScored(q, score(q, m_matchTexts, narrow ? &m_lastMatches : nullptr, count));
        return;
    }
    // Large lists: lower-case and score on a worker, and keep the shown rows until the result
    // is in. Only strings cross to the worker; the rows with their icons stay on this thread.
    m_scoring = true;
    busybar::setBusy(m_busy, true);
    QStringList texts = m_matchTexts;
    if (!cached) {
        texts.clear();
        texts.reserve(m_items.size());
        for (const PaletteItem &item : std::as_const(m_items))
            texts.append(item.detail.isEmpty() ? item.text : item.detail);
    }
    const QList<int> candidates = narrow ? m_lastMatches : QList<int>();
    const std::shared_ptr<bool> alive = m_alive;
    QThreadPool::globalInstance()->start(
        [this, alive, generation, q, texts, cached, candidates, narrow, count] {
            QStringList lowered = texts;
            if (!cached) {
                for (QString &text : lowered)
                    text = text.toLower();
            }
            Scored scored = score(q, lowered, narrow ? &candidates : nullptr, count);
            QMetaObject::invokeMethod(
                qApp,
                [this, alive, generation, q, cached, lowered, scored = std::move(scored)] {
                    if (!*alive || generation != m_generation)
                        return;
                    if (!cached)
                        m_matchTexts = lowered;
                    m_scoring = false;
                    busybar::setBusy(m_busy, m_loading);
                    applyScored(q, scored);
                },
                Qt::QueuedConnection);
        });
}

void CommandPalette::applyScored(const QString &q, const Scored &scored)
{
    m_lastMatches = scored.matches;
    m_lastQuery = q;
    m_canNarrow = true;
    QList<PaletteItem> rows;
    rows.reserve(scored.best.size());
    for (const QPair<int, int> &pair : scored.best)
        rows.append(m_items.at(pair.second));
    showRows(std::move(rows), true);
}

void CommandPalette::showRows(QList<PaletteItem> rows, bool scored)
{
    Q_UNUSED(scored);
    const QString trimmed = m_query.trimmed();
    if (m_mode == Help && !trimmed.isEmpty() && m_helpSearchOffered) {
        PaletteItem item;
        item.kind = PaletteItem::HelpSearch;
        item.text = tr("Procurar \"%1\" no texto da Ajuda").arg(trimmed);
        item.icon = icons::icon(QStringLiteral("magnifier"));
        item.data = trimmed;
        rows.append(item);
    }
    if (m_mode == Files && !m_loading && !trimmed.isEmpty()) {
        bool exists = false;
        for (const PaletteItem &row : std::as_const(rows)) {
            QString name = row.text;
            if (name.endsWith(QLatin1String(".md"), Qt::CaseInsensitive))
                name.chop(3);
            if (name.compare(trimmed, Qt::CaseInsensitive) == 0) {
                exists = true;
                break;
            }
        }
        if (!exists) {
            PaletteItem item;
            item.kind = PaletteItem::CreateNote;
            item.icon = icons::icon(QStringLiteral("document-text"));
            item.data = trimmed;
            item.text = tr("Criar nota \"%1\"").arg(trimmed);
            rows.append(item);
        }
    }
    m_model->setRows(rows);
    if (!rows.isEmpty())
        m_list->setCurrentIndex(m_model->index(0));
    QString empty;
    if (rows.isEmpty()) {
        if (m_loading)
            empty = tr("Lendo os arquivos da pasta…");
        else if (m_query.isEmpty())
            empty = m_mode == Help ? tr("Digite o assunto: os títulos da Ajuda aparecem aqui.")
                                   : tr("Digite para buscar arquivos.  > comandos   # símbolos   "
                                        ": linha   @ tarefas   ? ajuda");
        else
            empty = tr("Nenhum resultado para \"%1\"").arg(m_query);
    }
    m_list->setProperty(kEmptyText, empty);
    m_list->viewport()->update();
}

void CommandPalette::activateCurrent()
{
    if (m_mode == LineMode) {
        bool ok = false;
        const int line = m_query.trimmed().toInt(&ok, 10);
        if (!ok || line < 1)
            return;
        PaletteItem item;
        item.kind = PaletteItem::Line;
        item.data = line - 1;
        close();
        emit activated(item);
        return;
    }
    const QModelIndex current = m_list->currentIndex();
    if (!current.isValid() || current.row() >= m_model->rowCount())
        return;
    const PaletteItem item = m_model->rows().at(current.row());
    close();
    emit activated(item);
}

void CommandPalette::moveCurrent(int step)
{
    const int rows = m_model->rowCount();
    if (rows == 0)
        return;
    const QModelIndex current = m_list->currentIndex();
    const int from = current.isValid() ? current.row() : 0;
    m_list->setCurrentIndex(m_model->index(std::clamp(from + step, 0, rows - 1)));
}

bool CommandPalette::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_input && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent *>(event)->key()) {
        case Qt::Key_Escape:
            close();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            activateCurrent();
            return true;
        case Qt::Key_Up:
            moveCurrent(-1);
            return true;
        case Qt::Key_Down:
            moveCurrent(1);
            return true;
        case Qt::Key_PageUp:
            moveCurrent(-8);
            return true;
        case Qt::Key_PageDown:
            moveCurrent(8);
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(watched, event);
}
