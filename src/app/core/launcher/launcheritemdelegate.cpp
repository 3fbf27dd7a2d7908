#include "app/core/launcher/launcheritemdelegate.h"

#include "app/core/launcher/launcher.h"
#include "window/icons/icons.h"

#include <QApplication>
#include <QDir>
#include <QPainter>

bool LauncherItemDelegate::isHintRow(const QModelIndex &index)
{
    return index.data(Launcher::PathRole).toString().isEmpty()
           && !index.data(Launcher::StandaloneRole).toBool();
}

QSize LauncherItemDelegate::sizeHint(const QStyleOptionViewItem &option,
                                     const QModelIndex &index) const
{
    if (isHintRow(index))
        return QStyledItemDelegate::sizeHint(option, index);
    return QSize(option.rect.width(), 2 * option.fontMetrics.height() + 12);
}

void LauncherItemDelegate::paint(QPainter *painter,
                                 const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    if (isHintRow(index)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text.clear();
    opt.icon = QIcon();
    const QWidget *widget = option.widget;
    QStyle *style = widget ? widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);

    const bool selected = option.state & QStyle::State_Selected;
    const QColor textColor
        = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    QColor secondary = textColor;
    secondary.setAlpha(150);

    const QRect content = option.rect.adjusted(8, 5, -8, -5);
    const bool standalone = index.data(Launcher::StandaloneRole).toBool();
    const bool pinned = index.data(Launcher::PinnedRole).toBool();
    const QString iconName = standalone ? QStringLiteral("standalone-window")
                             : pinned   ? QStringLiteral("bookmark")
                                        : QStringLiteral("folder-open");
    const QRect iconRect(content.left(), content.center().y() - 8, 16, 16);
    icons::icon(iconName).paint(painter, iconRect);

    const int textLeft = iconRect.right() + 1 + 8;
    const int half = content.height() / 2;
    QRect titleLine(textLeft, content.top(), content.right() - textLeft + 1, half);
    const QRect secondLine(
        textLeft, content.top() + half, content.right() - textLeft + 1, content.height() - half);

    painter->save();
    if (index.data(Launcher::OpenRole).toBool()) {
        const bool light = option.palette.color(QPalette::Window).lightness() >= 128;
        const QColor green = light ? QColor(46, 125, 50) : QColor(129, 199, 132);
        const QRect dot(content.right() - 7, titleLine.center().y() - 4, 8, 8);
        painter->setRenderHint(QPainter::Antialiasing, true);
        painter->setPen(Qt::NoPen);
        painter->setBrush(green);
        painter->drawEllipse(dot);
        titleLine.setRight(dot.left() - 6);
    }

    QFont bold = option.font;
    bold.setBold(true);
    const QFontMetrics boldMetrics(bold);
    const QString title = boldMetrics.elidedText(
        index.data(Launcher::NameRole).toString(), Qt::ElideRight, titleLine.width());
    painter->setFont(bold);
    painter->setPen(textColor);
    painter->drawText(titleLine, Qt::AlignLeft | Qt::AlignVCenter, title);

    const QString markers = index.data(Launcher::MarkersRole).toString();
    if (!markers.isEmpty()) {
        QRect rest = titleLine;
        rest.setLeft(titleLine.left() + boldMetrics.horizontalAdvance(title) + 8);
        if (rest.width() > 20) {
            painter->setFont(option.font);
            painter->setPen(secondary);
            const QString text = option.fontMetrics.elidedText(
                QStringLiteral("— ") + markers, Qt::ElideRight, rest.width());
            painter->drawText(rest, Qt::AlignLeft | Qt::AlignVCenter, text);
        }
    }

    const QString second
        = standalone ? index.data(Launcher::SubtitleRole).toString()
                     : QDir::toNativeSeparators(index.data(Launcher::PathRole).toString());
    painter->setFont(option.font);
    painter->setPen(secondary);
    painter->drawText(secondLine,
                      Qt::AlignLeft | Qt::AlignVCenter,
                      option.fontMetrics.elidedText(second, Qt::ElideMiddle, secondLine.width()));
    painter->restore();
}
