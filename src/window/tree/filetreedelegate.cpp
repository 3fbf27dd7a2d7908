#include "window/tree/filetreedelegate.h"

#include "app/config/appconfig.h"
#include "window/icons/icons.h"
#include "window/tree/filebadgecache.h"
#include "window/tree/filetreeroles.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTimer>
#include <QToolTip>

namespace {

constexpr int kSyncBadge = 14;
constexpr int kSyncGap = 6;

const QStyle *styleOf(const QStyleOptionViewItem &option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

int marginOf(const QStyleOptionViewItem &option)
{
    return styleOf(option)->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, option.widget);
}

QRect textRect(const QStyleOptionViewItem &option)
{
    return styleOf(option)->subElementRect(QStyle::SE_ItemViewItemText, &option, option.widget);
}

QColor colorOf(const QVariant &v)
{
    if (!v.isValid())
        return {};
    const QColor c = v.value<QColor>();
    return c.isValid() ? c : QColor();
}

Qt::TextElideMode elideModeOf(const QStyleOptionViewItem &option)
{
    return option.textElideMode == Qt::ElideNone ? Qt::ElideRight : option.textElideMode;
}

void selectBaseName(QLineEdit *edit)
{
    const int dot = edit->text().lastIndexOf(QLatin1Char('.'));
    if (dot <= 0)
        edit->selectAll();
    else
        edit->setSelection(0, dot);
}

} // namespace

FileTreeDelegate::FileTreeDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
    connect(filebadge::Cache::instance(),
            &filebadge::Cache::updated,
            this,
            &FileTreeDelegate::repaintView);
    connect(&AppConfig::instance(), &AppConfig::changed, this, &FileTreeDelegate::repaintView);
}

void FileTreeDelegate::repaintView()
{
    if (auto *v = qobject_cast<QAbstractItemView *>(m_view.data()))
        v->viewport()->update();
}

void FileTreeDelegate::setColorProvider(ColorProvider provider)
{
    m_colorProvider = std::move(provider);
}

void FileTreeDelegate::setRenameApprover(RenameApprover approver)
{
    m_renameApprover = std::move(approver);
}

void FileTreeDelegate::setSyncColorProvider(SyncColorProvider provider)
{
    m_syncColorProvider = std::move(provider);
}

void FileTreeDelegate::setTargetFolder(const QString &path)
{
    m_targetFolder = path;
}

void FileTreeDelegate::setStatusDotsVisible(bool on)
{
    m_statusDotsVisible = on;
}

void FileTreeDelegate::setBadgeRoot(const QString &path)
{
    m_badgeRoot = path;
}

int FileTreeDelegate::rightReserve(const QModelIndex &index) const
{
    if (m_statusDotsVisible && colorOf(index.data(GitColorRole)).isValid())
        return 16;
    return 4;
}

void FileTreeDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.column() != 0)
        return;
    const RowBadges row = rowBadges(*option, index);
    if (row.nameWidth >= 0)
        option->text = option->fontMetrics.elidedText(
            option->text, elideModeOf(*option), int(row.nameWidth));
    const QString syncTip = index.data(SyncToolTipRole).toString();
    if (!syncTip.isEmpty() && option->rect.width() > 0) {
        const int w = textRect(*option).width() - 2 * marginOf(*option) - 2 - kSyncBadge - kSyncGap;
        if (w > 0 && option->fontMetrics.horizontalAdvance(option->text) > w)
            option->text = option->fontMetrics.elidedText(option->text, Qt::ElideRight, w);
    }
}

FileTreeDelegate::RowBadges FileTreeDelegate::rowBadges(const QStyleOptionViewItem &option,
                                                        const QModelIndex &index) const
{
    RowBadges out;
    if (index.column() != 0 || option.rect.width() <= 0 || !AppConfig::instance().fileTreeBadges)
        return out;
    const QString path = index.data(FilePathRole).toString();
    if (path.isEmpty() || !filebadge::providerFor(path))
        return out;
    const QList<filebadge::Badge> badges = filebadge::Cache::instance()->badges(path, m_badgeRoot);
    if (badges.isEmpty())
        return out;
    const int m = marginOf(option) + 1;
    const QRect text = textRect(option);
    out.nameLeft = text.left() + m;
    out.shownNameWidth = std::min<double>(option.fontMetrics.horizontalAdvance(option.text),
                                          std::max(0, text.width() - 2 * m));
    const double available = option.rect.right() - rightReserve(index) - out.nameLeft;
    const double minName = QFontMetricsF(option.font).horizontalAdvance(QStringLiteral("W\u2026"));
    const filebadge::BadgeLayout layout
        = filebadge::layout(badges, option.font, out.shownNameWidth, minName, available);
    out.badges = layout.badges;
    out.nameWidth = layout.nameWidth;
    return out;
}

QList<QRectF> FileTreeDelegate::badgeRects(const QStyleOptionViewItem &option,
                                           const QModelIndex &index,
                                           QList<filebadge::PlacedBadge> *placed) const
{
    if (index.column() != 0)
        return {};
    m_view = const_cast<QWidget *>(option.widget);
    QStyleOptionViewItem copy(option);
    QStyledItemDelegate::initStyleOption(&copy, index);
    const RowBadges row = rowBadges(copy, index);
    if (row.badges.isEmpty())
        return {};
    double shift = 0;
    if (row.nameWidth >= 0) {
        const QString shown
            = copy.fontMetrics.elidedText(copy.text, elideModeOf(copy), int(row.nameWidth));
        shift = copy.fontMetrics.horizontalAdvance(shown) - row.nameWidth;
    }
    const double h = std::min<double>(QFontMetricsF(filebadge::badgeFont(copy.font)).height() + 2,
                                      copy.rect.height() - 2);
    const double top = QRectF(copy.rect).center().y() - h * 0.5 + 0.5;
    QList<QRectF> rects;
    for (const filebadge::PlacedBadge &b : row.badges) {
        rects.append(QRectF(row.nameLeft + b.x + shift, top, b.width, h));
        if (placed)
            placed->append(b);
    }
    return rects;
}

QRectF FileTreeDelegate::syncBadgeRect(const QStyleOptionViewItem &option,
                                       const QModelIndex &index) const
{
    if (index.column() != 0 || option.rect.width() < 1
        || index.data(SyncToolTipRole).toString().isEmpty())
        return {};
    QStyleOptionViewItem copy(option);
    initStyleOption(&copy, index);
    const qreal x
        = std::min<qreal>(textRect(copy).left() + marginOf(copy)
                              + copy.fontMetrics.horizontalAdvance(copy.text) + 1 + kSyncGap,
                          copy.rect.right() - rightReserve(index) - kSyncBadge);
    return QRectF(x, copy.rect.center().y() - kSyncBadge / 2.0 + 0.5, kSyncBadge, kSyncBadge);
}

void FileTreeDelegate::paint(QPainter *painter,
                             const QStyleOptionViewItem &option,
                             const QModelIndex &index) const
{
    if (!m_targetFolder.isEmpty() && !(option.state & QStyle::State_Selected)
        && index.data(FilePathRole).toString() == m_targetFolder) {
        QColor tint = option.palette.color(QPalette::Highlight);
        tint.setAlpha(85);
        painter->save();
        painter->fillRect(option.rect, tint);
        painter->restore();
    }
    QStyledItemDelegate::paint(painter, option, index);
    if (index.column() != 0)
        return;
    m_view = const_cast<QWidget *>(option.widget);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    if (m_colorProvider) {
        const QString path = index.data(FilePathRole).toString();
        const QColor mark = path.isEmpty() ? QColor() : m_colorProvider(path);
        if (mark.isValid()) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(mark);
            painter->drawRoundedRect(
                QRectF(option.rect.left() + 1, option.rect.top() + 3, 3, option.rect.height() - 6),
                1.5,
                1.5);
        }
    }
    QList<filebadge::PlacedBadge> placed;
    const QList<QRectF> badgeBoxes = badgeRects(option, index, &placed);
    const bool onDark = option.palette.color(QPalette::Base).lightness() < 128;
    for (int i = 0; i < badgeBoxes.size(); ++i)
        filebadge::paint(painter, badgeBoxes.at(i), placed.at(i), onDark, option.font);
    const QRectF sync = syncBadgeRect(option, index);
    if (!sync.isEmpty()) {
        const QColor c
            = m_syncColorProvider
                  ? m_syncColorProvider(index.data(SyncStateRole).toInt(), option.palette)
                  : QColor();
        const QIcon icon = c.isValid() ? icons::tinted(QStringLiteral("sync-root-badge"), c)
                                       : icons::icon(QStringLiteral("sync-root-badge"));
        icon.paint(painter, sync.toAlignedRect(), Qt::AlignCenter, QIcon::Normal, QIcon::Off);
    }
    if (m_statusDotsVisible) {
        const QColor dot = colorOf(index.data(GitColorRole));
        if (dot.isValid()) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(dot);
            painter->drawEllipse(
                QRectF(option.rect.right() - 8 - 4, option.rect.center().y() - 4, 8, 8));
        }
    }
    painter->restore();
}

bool FileTreeDelegate::helpEvent(QHelpEvent *event,
                                 QAbstractItemView *view,
                                 const QStyleOptionViewItem &option,
                                 const QModelIndex &index)
{
    if (event && event->type() == QEvent::ToolTip && index.column() == 0) {
        m_view = view;
        const QRectF sync = syncBadgeRect(option, index);
        if (!sync.isEmpty() && sync.adjusted(-2, -2, 2, 2).contains(event->pos())) {
            QToolTip::showText(event->globalPos(),
                               index.data(SyncToolTipRole).toString(),
                               view,
                               sync.toAlignedRect());
            return true;
        }
        QList<filebadge::PlacedBadge> placed;
        const QList<QRectF> boxes = badgeRects(option, index, &placed);
        for (const QRectF &box : boxes) {
            if (!box.contains(event->pos()))
                continue;
            QStringList tips;
            for (int kind : {int(filebadge::Badge::Environment), int(filebadge::Badge::Info)}) {
                for (const filebadge::PlacedBadge &b : std::as_const(placed)) {
                    if (b.kind == kind)
                        tips.append(b.toolTip);
                }
            }
            QToolTip::showText(event->globalPos(),
                               tips.join(QStringLiteral(" \u00B7 ")),
                               view,
                               box.toAlignedRect());
            return true;
        }
    }
    return QStyledItemDelegate::helpEvent(event, view, option, index);
}

void FileTreeDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    QStyledItemDelegate::setEditorData(editor, index);
    auto *edit = qobject_cast<QLineEdit *>(editor);
    if (!edit)
        return;
    edit->setObjectName(QStringLiteral("treeRenameEditor"));
    selectBaseName(edit);
    // The view selects the whole text after this call; select again once it has.
    QTimer::singleShot(0, edit, [edit] { selectBaseName(edit); });
}

void FileTreeDelegate::setModelData(QWidget *editor,
                                    QAbstractItemModel *model,
                                    const QModelIndex &index) const
{
    if (m_renameApprover) {
        auto *edit = qobject_cast<QLineEdit *>(editor);
        const QString path = index.data(FilePathRole).toString();
        if (edit && !path.isEmpty() && !m_renameApprover(path, edit->text()))
            return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

void FileTreeDelegate::updateEditorGeometry(QWidget *editor,
                                            const QStyleOptionViewItem &option,
                                            const QModelIndex &index) const
{
    QStyledItemDelegate::updateEditorGeometry(editor, option, index);
    QRect g = editor->geometry();
    if (g.left() + 24 < option.rect.right() - 2)
        g.setRight(option.rect.right() - 2);
    const int h = editor->sizeHint().height();
    if (g.height() < h) {
        const int cy = g.center().y();
        g.setHeight(h);
        g.moveTop(cy - h / 2);
    }
    editor->setGeometry(g);
}
