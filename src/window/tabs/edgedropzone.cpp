#include "window/tabs/edgedropzone.h"

#include "window/tabs/tesseltabwidget.h"

#include <QDropEvent>
#include <QPainter>

EdgeDropZone::EdgeDropZone(Action action, QWidget *parent)
    : QWidget(parent)
    , m_action(std::move(action))
{
    setAcceptDrops(true);
    hide();
}

void EdgeDropZone::dragEnterEvent(QDragEnterEvent *event)
{
    if (TesselTabWidget::isTabDrag(event->mimeData())
        && TesselTabWidget::isDragFromSameWindow(this))
        event->acceptProposedAction();
}

void EdgeDropZone::dragMoveEvent(QDragMoveEvent *event)
{
    if (TesselTabWidget::isTabDrag(event->mimeData())
        && TesselTabWidget::isDragFromSameWindow(this))
        event->acceptProposedAction();
}

void EdgeDropZone::dropEvent(QDropEvent *event)
{
    if (!TesselTabWidget::isTabDrag(event->mimeData())
        || !TesselTabWidget::isDragFromSameWindow(this))
        return;
    event->acceptProposedAction();
    if (m_action && TesselTabWidget::dragSource && TesselTabWidget::dragIndex >= 0)
        m_action(TesselTabWidget::dragSource, TesselTabWidget::dragIndex);
}

void EdgeDropZone::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    QColor fill = palette().color(QPalette::Link);
    fill.setAlpha(60);
    painter.fillRect(rect(), fill);
    QColor edge = palette().color(QPalette::Link);
    edge.setAlpha(220);
    painter.setPen(QPen(edge, 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawRect(rect().adjusted(1, 1, -2, -2));
}
