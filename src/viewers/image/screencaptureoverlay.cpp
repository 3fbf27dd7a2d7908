#include "viewers/image/screencaptureoverlay.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kAccent(31, 102, 255);

} // namespace

ScreenCaptureOverlay::ScreenCaptureOverlay(const screencapture::Grab &grab, QWidget *parent)
    : QWidget(parent,
              Qt::Tool | Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint
                  | Qt::WindowStaysOnTopHint)
    , m_grab(grab)
{
    setObjectName(QStringLiteral("screenCaptureOverlay"));
    setAttribute(Qt::WA_DeleteOnClose);
    setCursor(Qt::CrossCursor);
    setMouseTracking(true);
}

void ScreenCaptureOverlay::start()
{
    if (m_grab.image.isNull()) {
        cancel();
        return;
    }
    setGeometry(m_grab.geometry);
    show();
    raise();
    activateWindow();
    setFocus(Qt::OtherFocusReason);
}

void ScreenCaptureOverlay::cancel()
{
    if (!m_finished) {
        m_finished = true;
        emit cancelled();
    }
    close();
}

void ScreenCaptureOverlay::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        cancel();
        return;
    }
    m_dragging = true;
    m_origin = event->position().toPoint();
    m_selection = QRect();
    update();
}

void ScreenCaptureOverlay::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    const QRect old = m_selection;
    m_selection = QRect(m_origin, event->position().toPoint()).normalized();
    if (old.isEmpty() || m_selection.isEmpty())
        update();
    else
        update(dirtyArea(old).united(dirtyArea(m_selection)));
}

void ScreenCaptureOverlay::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_dragging)
        return;
    m_dragging = false;
    if (m_selection.width() > 2 && m_selection.height() > 2) {
        finish(m_selection);
        return;
    }
    m_selection = QRect();
    update();
}

void ScreenCaptureOverlay::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        cancel();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ScreenCaptureOverlay::finish(const QRect &s)
{
    if (m_finished)
        return;
    const double ratio = m_grab.devicePixelRatio;
    const QRect r = QRect(int(s.x() * ratio),
                          int(s.y() * ratio),
                          int(s.width() * ratio),
                          int(s.height() * ratio))
                        .intersected(m_grab.image.rect());
    QImage result;
    if (r.width() > 0 && r.height() > 0) {
        result = m_grab.image.copy(r);
        result.setDevicePixelRatio(1);
    }
    m_finished = true;
    if (result.isNull())
        emit cancelled();
    else
        emit captured(result);
    close();
}

QString ScreenCaptureOverlay::sizeLabel(const QRect &s) const
{
    const double ratio = m_grab.devicePixelRatio;
    return QStringLiteral("%1 × %2").arg(int(s.width() * ratio)).arg(int(s.height() * ratio));
}

QRect ScreenCaptureOverlay::labelBox(const QRect &s) const
{
    const QFontMetrics fm(font());
    const int w = fm.horizontalAdvance(sizeLabel(s)) + 10;
    const int h = fm.height() + 6;
    QPoint topLeft(s.left(), s.top() - h - 4);
    if (topLeft.y() < 0)
        topLeft = QPoint(s.left() + 4, s.top() + 4);
    return QRect(topLeft, QSize(w, h));
}

QRect ScreenCaptureOverlay::dirtyArea(const QRect &s) const
{
    return s.united(labelBox(s)).adjusted(-2, -2, 2, 2);
}

void ScreenCaptureOverlay::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const QRect area = event->rect().intersected(rect());
    if (!m_grab.image.isNull() && width() > 0 && height() > 0) {
        const double sx = double(m_grab.image.width()) / width();
        const double sy = double(m_grab.image.height()) / height();
        const QRectF source(area.x() * sx, area.y() * sy, area.width() * sx, area.height() * sy);
        QImage plain = m_grab.image;
        plain.setDevicePixelRatio(1);
        p.drawImage(QRectF(area), plain, source);
    }
    QPainterPath dim;
    dim.setFillRule(Qt::OddEvenFill);
    dim.addRect(rect());
    if (!m_selection.isNull())
        dim.addRect(m_selection);
    p.fillPath(dim, QColor(0, 0, 0, 120));

    if (m_selection.isNull()) {
        QFont f = p.font();
        f.setPointSizeF(f.pointSizeF() + 3);
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(rect(), Qt::AlignCenter, tr("Arraste para escolher a área · Esc cancela"));
        return;
    }
    p.setPen(QPen(kAccent, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(m_selection.adjusted(0, 0, -1, -1));
    const QRect box = labelBox(m_selection);
    p.fillRect(box, kAccent);
    p.setPen(Qt::white);
    p.drawText(box, Qt::AlignCenter, sizeLabel(m_selection));
}
