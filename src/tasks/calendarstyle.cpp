#include "tasks/calendarstyle.h"

#include <QCalendarWidget>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QPixmap>
#include <QTextCharFormat>

namespace calendarstyle {

QColor accentColor(const QPalette &palette)
{
    return palette.color(QPalette::Link);
}

QColor mix(const QColor &a, const QColor &b, double t)
{
    QColor c;
    c.setRgbF(float(a.redF() * (1 - t) + b.redF() * t),
              float(a.greenF() * (1 - t) + b.greenF() * t),
              float(a.blueF() * (1 - t) + b.blueF() * t),
              1.0f);
    return c;
}

QColor contrastText(const QColor &background)
{
    const double l
        = 0.2126 * background.redF() + 0.7152 * background.greenF() + 0.0722 * background.blueF();
    return l < 0.55 ? QColor(255, 255, 255) : QColor(26, 26, 26);
}

void styleGrid(QCalendarWidget *grid,
               const QColor &base,
               const QColor &text,
               const QColor &placeholder)
{
    if (!grid)
        return;
    grid->setStyleSheet(
        QStringLiteral("QAbstractItemView{background:%1;selection-background-color:%1;"
                       "alternate-background-color:%1;}QAbstractItemView::item,"
                       "QAbstractItemView::item:selected{background:transparent;border:none;"
                       "padding:0;}")
            .arg(base.name()));
    QTextCharFormat header;
    header.setForeground(placeholder);
    header.setBackground(Qt::transparent);
    QFont font = grid->font();
    font.setBold(true);
    if (font.pointSize() > 0)
        font.setPointSize(qMax(7, font.pointSize() - 1));
    header.setFont(font);
    grid->setHeaderTextFormat(header);
    QTextCharFormat weekend = header;
    weekend.setForeground(mix(text, QColor(229, 115, 115), 0.45));
    grid->setWeekdayTextFormat(Qt::Saturday, weekend);
    grid->setWeekdayTextFormat(Qt::Sunday, weekend);
    grid->update();
}

QIcon chevronIcon(bool pointsLeft, const QColor &color)
{
    const qreal ratio = qGuiApp ? qGuiApp->devicePixelRatio() : 1.0;
    QPixmap pixmap(qRound(16 * ratio), qRound(16 * ratio));
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    if (pointsLeft) {
        path.moveTo(10, 4);
        path.lineTo(6, 8);
        path.lineTo(10, 12);
    } else {
        path.moveTo(6, 4);
        path.lineTo(10, 8);
        path.lineTo(6, 12);
    }
    p.drawPath(path);
    p.end();
    return QIcon(pixmap);
}

} // namespace calendarstyle
