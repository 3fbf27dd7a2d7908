#include "capture/common/dragbar.h"

#include <QMouseEvent>

DragBar::DragBar(QWidget *parent, Qt::WindowFlags flags)
    : QFrame(parent, flags)
{}

void DragBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_dragging = true;
    m_dragOffset = event->globalPosition().toPoint() - window()->frameGeometry().topLeft();
    event->accept();
}

void DragBar::mouseReleaseEvent(QMouseEvent *event)
{
    Q_UNUSED(event);
    m_dragging = false;
}

void DragBar::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    window()->move(event->globalPosition().toPoint() - m_dragOffset);
    event->accept();
}
