#pragma once

#include <QFrame>
#include <QPoint>

// A strip that drags its frameless top-level window with the left mouse button.
class DragBar : public QFrame
{
    Q_OBJECT

public:
    explicit DragBar(QWidget *parent = nullptr, Qt::WindowFlags flags = {});

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    bool m_dragging = false;
    QPoint m_dragOffset;
};
