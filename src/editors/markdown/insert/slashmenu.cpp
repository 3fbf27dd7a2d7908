#include "editors/markdown/insert/slashmenu.h"

#include "app/config/fonts.h"
#include "codeintel/text/fuzzy.h"
#include "window/icons/icons.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

constexpr int kVisibleRows = 9;
constexpr int kMinRowHeight = 24;
constexpr int kMinWidth = 320;

class SlashDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter,
               const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const bool header = index.data(Qt::UserRole + 1).toBool();
        const QRect r = option.rect;
        const bool selected = (option.state & QStyle::State_Selected) && !header;
        painter->save();
        if (selected)
            painter->fillRect(r, option.palette.highlight());
        QColor base = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
        QColor faded = base;
        faded.setAlpha(header ? 170 : 165);
        QFont font = option.font;
        if (header) {
            font.setBold(true);
            if (font.pointSizeF() > 0)
                font.setPointSizeF(qMax(6.0, font.pointSizeF() - 1));
        }
        if (!header) {
            const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
            if (!icon.isNull())
                icon.paint(painter,
                           QRect(r.left() + 6, r.top() + (r.height() - 16) / 2, 16, 16),
                           Qt::AlignCenter,
                           QIcon::Normal);
        }
        int hintWidth = 0;
        const QString hint = index.data(Qt::UserRole).toString();
        if (!header && !hint.isEmpty()) {
            QFont mono = fonts::monospaceFont(qMax(1, font.pointSize()));
            const QFontMetrics fm(mono);
            hintWidth = fm.horizontalAdvance(hint) + 12;
            painter->setFont(mono);
            painter->setPen(faded);
            painter->drawText(QRect(r.right() - hintWidth - 16, r.top(), hintWidth, r.height()),
                              Qt::AlignRight | Qt::AlignVCenter,
                              hint);
        }
        const int x0 = r.left() + 8 + (header ? 0 : 18);
        const QRect textRect(x0, r.top(), r.right() - hintWidth - x0 - 18, r.height());
        painter->setFont(font);
        painter->setPen(header ? faded : base);
        const QString text = QFontMetrics(font).elidedText(
            index.data(Qt::DisplayRole).toString(), Qt::ElideRight, qMax(0, textRect.width()));
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter, text);
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        const QString hint = index.data(Qt::UserRole).toString();
        if (!hint.isEmpty()) {
            const QFont mono = fonts::monospaceFont(qMax(1, option.font.pointSize()));
            size.rwidth() += QFontMetrics(mono).horizontalAdvance(hint) + 36;
        }
        size.rwidth() += 20;
        size.setHeight(qMax(size.height(), kMinRowHeight));
        return size;
    }
};

QString sectionTitle(int kind, bool blockBelow)
{
    switch (kind) {
    case insertcatalog::Inline:
        return QCoreApplication::translate("SlashMenu", "Na frase");
    case insertcatalog::Block:
        return blockBelow ? QCoreApplication::translate("SlashMenu", "Bloco novo (insere abaixo)")
                          : QCoreApplication::translate("SlashMenu", "Bloco novo");
    case insertcatalog::TemplateField:
        return QCoreApplication::translate("MarkdownEditor", "Campos do modelo");
    default:
        return QCoreApplication::translate("SlashMenu", "Transformar a linha");
    }
}

SlashRow itemRow(const insertcatalog::Item &item)
{
    SlashRow row;
    row.text = item.label;
    row.hint = item.syntax;
    row.id = item.id;
    if (!item.icon.isEmpty())
        row.icon = icons::icon(item.icon);
    return row;
}

} // namespace

SlashRowModel::SlashRowModel(QObject *parent)
    : QAbstractListModel(parent)
{}

void SlashRowModel::setRows(const QList<SlashRow> &rows)
{
    beginResetModel();
    m_rows = rows;
    endResetModel();
}

int SlashRowModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SlashRowModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_rows.size())
        return QVariant();
    const SlashRow &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return row.text;
    case Qt::DecorationRole:
        return row.icon;
    case Qt::UserRole:
        return row.hint;
    case Qt::UserRole + 1:
        return row.header;
    default:
        return QVariant();
    }
}

Qt::ItemFlags SlashRowModel::flags(const QModelIndex &index) const
{
    if (index.isValid() && index.row() >= 0 && index.row() < m_rows.size()
        && m_rows.at(index.row()).header)
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled;
}

SlashMenu::SlashMenu(QWidget *hostEditor)
    : QListView(hostEditor)
    , m_host(hostEditor)
{
    setObjectName(QStringLiteral("slashMenu"));
    setWindowFlags(Qt::Popup);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setMouseTracking(true);
    setUniformItemSizes(true);
    m_model = new SlashRowModel(this);
    setModel(m_model);
    setItemDelegate(new SlashDelegate(this));
}

void SlashMenu::popup(const QList<insertcatalog::Item> &items,
                      int mode,
                      bool blockBelow,
                      const QRect &anchor)
{
    m_items = items;
    m_mode = mode;
    m_blockBelow = blockBelow;
    m_anchor = anchor;
    m_filter.clear();
    rebuild();
    if (m_model->rowCount() == 0)
        return;
    selectFirst();
    reposition();
    m_hiddenForNoMatch = false;
    show();
}

void SlashMenu::setFilter(const QString &filter)
{
    m_filter = filter;
    rebuild();
    if (m_model->rowCount() == 0) {
        m_hiddenForNoMatch = true;
        hide();
        return;
    }
    selectFirst();
    reposition();
    if (!isVisible()) {
        m_hiddenForNoMatch = false;
        show();
    }
}

void SlashMenu::close()
{
    m_hiddenForNoMatch = false;
    if (isVisible())
        hide();
}

void SlashMenu::rebuild()
{
    QList<SlashRow> rows;
    if (m_filter.isEmpty() && m_mode == 2) {
        for (const insertcatalog::Item &item : m_items)
            rows.append(itemRow(item));
    } else if (m_filter.isEmpty()) {
        const QList<int> order = m_mode == 0 ? QList<int>{insertcatalog::TemplateField,
                                                          insertcatalog::Line,
                                                          insertcatalog::Block,
                                                          insertcatalog::Inline}
                                             : QList<int>{insertcatalog::TemplateField,
                                                          insertcatalog::Inline,
                                                          insertcatalog::Block,
                                                          insertcatalog::Line};
        auto groupOf = [](int kind) {
            return kind == insertcatalog::Inline || kind == insertcatalog::Block
                           || kind == insertcatalog::TemplateField
                       ? kind
                       : int(insertcatalog::Line);
        };
        for (int kind : order) {
            bool headed = false;
            for (const insertcatalog::Item &item : m_items) {
                if (groupOf(item.kind) != kind)
                    continue;
                if (!headed) {
                    SlashRow header;
                    header.header = true;
                    header.text = sectionTitle(kind, m_blockBelow);
                    rows.append(header);
                    headed = true;
                }
                rows.append(itemRow(item));
            }
        }
    } else {
        struct Scored
        {
            int best;
            int label;
            int index;
        };
        QList<Scored> scored;
        for (int i = 0; i < m_items.size(); ++i) {
            const insertcatalog::Item &item = m_items.at(i);
            const int label = fuzzy::scoreNoCase(m_filter, item.label);
            int best = label;
            for (const QString &word : item.keywords)
                best = qMax(best, fuzzy::scoreNoCase(m_filter, word));
            if (best >= 0)
                scored.append({best, label, i});
        }
        std::stable_sort(scored.begin(), scored.end(), [](const Scored &a, const Scored &b) {
            if (a.best != b.best)
                return a.best > b.best;
            return a.label > b.label;
        });
        for (const Scored &s : scored)
            rows.append(itemRow(m_items.at(s.index)));
    }
    m_model->setRows(rows);
}

void SlashMenu::selectFirst()
{
    const QList<SlashRow> &rows = m_model->rows();
    scrollToTop();
    for (int i = 0; i < rows.size(); ++i) {
        if (!rows.at(i).header) {
            setCurrentIndex(m_model->index(i));
            return;
        }
    }
    setCurrentIndex(QModelIndex());
}

void SlashMenu::step(int delta)
{
    const QList<SlashRow> &rows = m_model->rows();
    const int count = int(rows.size());
    if (count == 0)
        return;
    int row = currentIndex().isValid() ? currentIndex().row() : -1;
    for (int tries = 0; tries < count; ++tries) {
        row = (row + count + delta) % count;
        if (!rows.at(row).header)
            break;
    }
    setCurrentIndex(m_model->index(row));
    scrollTo(currentIndex());
}

void SlashMenu::chooseCurrent()
{
    const QModelIndex index = currentIndex();
    if (!index.isValid() || index.row() >= m_model->rows().size())
        return;
    const QString id = m_model->rows().at(index.row()).id;
    if (id.isEmpty())
        return;
    m_hiddenForNoMatch = false;
    hide();
    emit chosen(id);
}

void SlashMenu::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        m_hiddenForNoMatch = false;
        hide();
        emit dismissed();
        return;
    case Qt::Key_Space: {
        m_hiddenForNoMatch = false;
        hide();
        emit dismissed();
        break; // the blank still reaches the editor
    }
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        chooseCurrent();
        return;
    case Qt::Key_Up:
        step(-1);
        return;
    case Qt::Key_Down:
        step(1);
        return;
    case Qt::Key_Home:
    case Qt::Key_PageUp:
        selectFirst();
        return;
    case Qt::Key_End:
    case Qt::Key_PageDown:
        if (m_model->rowCount() > 0) {
            setCurrentIndex(m_model->index(0));
            step(-1);
        }
        return;
    default:
        break;
    }
    if (!m_host)
        return;
    QKeyEvent copy(event->type(),
                   event->key(),
                   event->modifiers(),
                   event->text(),
                   event->isAutoRepeat(),
                   ushort(event->count()));
    QCoreApplication::sendEvent(m_host, &copy);
}

void SlashMenu::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid() && index.row() < m_model->rows().size()
            && !m_model->rows().at(index.row()).header) {
            setCurrentIndex(index);
            chooseCurrent();
            return;
        }
    }
    QListView::mouseReleaseEvent(event);
}

void SlashMenu::reposition()
{
    const int rows = m_model->rowCount();
    const int frame = frameWidth();
    int h = 2 * frame;
    for (int i = 0; i < qMin(rows, kVisibleRows); ++i)
        h += qMax(sizeHintForRow(i), kMinRowHeight);
    int widest = 0;
    for (int i = 0; i < qMin(rows, 50); ++i) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        widest = qMax(widest, itemDelegate()->sizeHint(option, m_model->index(i)).width());
    }
    int w = qMax(2 * frame + widest + 24, kMinWidth);
    if (rows > kVisibleRows)
        w += verticalScrollBar()->sizeHint().width();
    QScreen *screen = QGuiApplication::screenAt(m_anchor.center());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1920, 1080);
    w = qMin(w, area.width());
    const int x = qMax(area.left(), qMin(m_anchor.left(), area.right() - w));
    int y = m_anchor.bottom() + 2;
    if (openAbove && m_anchor.top() - h - 2 >= area.top())
        y = m_anchor.top() - h - 2;
    if (y + h > area.bottom())
        y = qMax(area.top(), m_anchor.top() - h - 2);
    setGeometry(x, y, w, h);
}
