#include "capture/stickynotes/cornergrip.h"

#include <QPainter>

CornerGrip::CornerGrip(QWidget *parent)
    : QSizeGrip(parent)
{}

void CornerGrip::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor ink(Qt::black);
    ink.setAlpha(110);
    p.setPen(QPen(QBrush(ink), 1.4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const int w = width();
    const int h = height();
    p.drawLine(w - 4, h - 2, w - 2, h - 4);
    p.drawLine(w - 8, h - 2, w - 2, h - 8);
    p.drawLine(w - 12, h - 2, w - 2, h - 12);
}
