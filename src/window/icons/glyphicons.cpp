#include "window/icons/glyphicons.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygonF>

#include <cmath>
#include <initializer_list>

namespace glyphicons {

namespace {

constexpr int kSide = 16;

void polyline(QPainter &p, std::initializer_list<QPointF> points)
{
    p.drawPolyline(QPolygonF(QList<QPointF>(points)));
}

// Filled dots carry no outline, so a translucent colour shows no darker rim.
void dots(QPainter &p, const QColor &color, std::initializer_list<QRectF> rects)
{
    p.save();
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    for (const QRectF &r : rects)
        p.drawEllipse(r);
    p.restore();
}

void draw(QPainter &p, int kind, const QColor &color)
{
    switch (kind) {
    case Plus:
        p.drawLine(QPointF(8, 3.5), QPointF(8, 12.5));
        p.drawLine(QPointF(3.5, 8), QPointF(12.5, 8));
        break;
    case ChevronUp:
        polyline(p, {{4, 10}, {8, 6}, {12, 10}});
        break;
    case ChevronDown:
        polyline(p, {{4, 6}, {8, 10}, {12, 6}});
        break;
    case More:
        dots(p, color, {{3, 7, 2.6, 2.6}, {7.5, 7, 2.6, 2.6}, {12, 7, 2.6, 2.6}});
        break;
    case Close:
        p.drawLine(QPointF(4.5, 4.5), QPointF(11.5, 11.5));
        p.drawLine(QPointF(11.5, 4.5), QPointF(4.5, 11.5));
        break;
    case Minus:
        p.drawLine(QPointF(4, 8), QPointF(12, 8));
        break;
    case Branch:
        p.drawLine(QPointF(4.5, 4.5), QPointF(11, 11.5));
        p.drawLine(QPointF(11.5, 4.5), QPointF(11, 11.5));
        dots(p, color, {{2.6, 2.6, 3.8, 3.8}, {9.6, 2.6, 3.8, 3.8}, {9.1, 9.6, 3.8, 3.8}});
        break;
    case Braces:
        polyline(p, {{6.5, 3}, {4.6, 3}, {4.6, 7.2}, {3, 8}, {4.6, 8.8}, {4.6, 13}, {6.5, 13}});
        polyline(p,
                 {{9.5, 3}, {11.4, 3}, {11.4, 7.2}, {13, 8}, {11.4, 8.8}, {11.4, 13}, {9.5, 13}});
        break;
    case ArrowToBar:
        p.drawLine(QPointF(2.5, 8), QPointF(9.5, 8));
        polyline(p, {{6.8, 5.3}, {9.5, 8}, {6.8, 10.7}});
        p.drawLine(QPointF(12.5, 3.5), QPointF(12.5, 12.5));
        break;
    case Tag:
        p.drawPolygon(QPolygonF(QList<QPointF>{{7, 3}, {13, 3}, {13, 13}, {7, 13}, {2.8, 8}}));
        dots(p, color, {{5.6, 6.8, 2.4, 2.4}});
        break;
    case Checklist:
        p.drawRoundedRect(QRectF(1.8, 1.8, 5, 5), 1, 1, Qt::AbsoluteSize);
        polyline(p, {{3, 4.4}, {4.1, 5.5}, {5.9, 3.1}});
        p.drawLine(QPointF(9.2, 4.3), QPointF(14.2, 4.3));
        p.drawRoundedRect(QRectF(1.8, 9.2, 5, 5), 1, 1, Qt::AbsoluteSize);
        p.drawLine(QPointF(9.2, 11.7), QPointF(14.2, 11.7));
        break;
    default:
        break;
    }
}

} // namespace

QIcon icon(int kind, const QColor &color)
{
    const qreal ratio = qobject_cast<QGuiApplication *>(QCoreApplication::instance())
                            ? qApp->devicePixelRatio()
                            : 1.0;
    const int side = int(std::lround(kSide * ratio));
    QPixmap pixmap(side, side);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    {
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QBrush(color), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        draw(p, kind, color);
    }
    return QIcon(pixmap);
}

} // namespace glyphicons
