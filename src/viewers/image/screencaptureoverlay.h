#pragma once

#include "viewers/image/screencapture.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QWidget>

// A frameless window over all screens that shows the frozen desktop dimmed and lets the user
// drag out the region to keep. It emits one of its two signals, then closes and deletes itself.
class ScreenCaptureOverlay : public QWidget
{
    Q_OBJECT

public:
    explicit ScreenCaptureOverlay(const screencapture::Grab &grab, QWidget *parent = nullptr);

    // Shows the overlay over the desktop, or cancels at once when the grab holds no image.
    void start();
    // The selection in widget coordinates; null while nothing is selected.
    QRect selection() const { return m_selection; }

signals:
    void captured(const QImage &image);
    void cancelled();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void finish(const QRect &selection);
    void cancel();
    QRect labelBox(const QRect &selection) const;
    QString sizeLabel(const QRect &selection) const;
    QRect dirtyArea(const QRect &selection) const;

    screencapture::Grab m_grab;
    QPoint m_origin;
    QRect m_selection;
    bool m_dragging = false;
    bool m_finished = false;
};
