#include "editors/code/minimap/minimap.h"

#include "editors/code/codeeditor.h"
#include "editors/code/sci.h"

#include <Qsci/qsciscintillabase.h>

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr int kColumns = 90;
constexpr int kTextLeft = 7;
constexpr int kMaxRows = 4000;
constexpr int kMaxHighlightLines = 2000;
constexpr int kWheelStep = 120;
constexpr int kLinesPerStep = 3;

long send(const CodeEditor *editor, unsigned int message, long w = 0, long l = 0)
{
    return sci::send(editor, message, w, l);
}

QColor fromScintilla(long bgr)
{
    return QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff));
}

QColor mix(const QColor &from, const QColor &to, int percent)
{
    return QColor(from.red() + (to.red() - from.red()) * percent / 100,
                  from.green() + (to.green() - from.green()) * percent / 100,
                  from.blue() + (to.blue() - from.blue()) * percent / 100);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

} // namespace

Minimap::Minimap(CodeEditor *editor)
    : QWidget(editor->viewport())
    , m_editor(editor)
{
    setCursor(Qt::PointingHandCursor);
    hide();
}

void Minimap::markDirty()
{
    m_dirty = true;
    if (isVisible())
        update();
}

int Minimap::linesPerRow() const
{
    const long n = send(m_editor, QsciScintillaBase::SCI_GETLINECOUNT);
    const int h = height();
    if (n < 1 || h < 1)
        return 1;
    const long rows = qMax(1L, qMin<long>(qMin<long>(n, h), kMaxRows));
    return int(qMax(1L, (n + rows - 1) / rows));
}

double Minimap::rowHeight() const
{
    const long n = send(m_editor, QsciScintillaBase::SCI_GETLINECOUNT);
    const int h = height();
    if (n < 1 || h < 1)
        return 1.0;
    const double value = double(h) / double(n / linesPerRow() + 1);
    return qBound(1.0, value, 2.0);
}

void Minimap::relayout()
{
    QWidget *area = m_editor->viewport();
    const bool wanted = area && m_editor->configSnapshot().minimap && !m_editor->rulersSuppressed()
                        && send(m_editor, QsciScintillaBase::SCI_GETLINECOUNT) > 1;
    if (wanted) {
        const QRect rect(area->width() - Width, 0, Width, area->height());
        if (geometry() != rect)
            setGeometry(rect);
        if (isHidden() || send(m_editor, QsciScintillaBase::SCI_GETMARGINRIGHT) != Width)
            send(m_editor, QsciScintillaBase::SCI_SETMARGINRIGHT, 0, Width);
        raise();
        show();
        update();
    } else if (isVisible()) {
        hide();
        send(m_editor, QsciScintillaBase::SCI_SETMARGINRIGHT, 0, 1);
    }
}

void Minimap::render()
{
    const qreal ratio = devicePixelRatioF();
    m_picture = QPixmap(size() * ratio);
    m_picture.setDevicePixelRatio(ratio);
    m_picture.fill(m_editor->themeBackground());
    m_dirty = false;
    const long count = send(m_editor, QsciScintillaBase::SCI_GETLINECOUNT);
    if (count < 1 || height() < 1)
        return;
    QPainter p(&m_picture);
    const int l = linesPerRow();
    const double m = rowHeight();
    const double cell = (width() - kTextLeft) / double(kColumns);
    QColor colours[256];
    bool known[256] = {};
    auto colourOf = [&](int style) {
        style &= 0xff;
        if (!known[style]) {
            colours[style]
                = fromScintilla(send(m_editor, QsciScintillaBase::SCI_STYLEGETFORE, style));
            known[style] = true;
        }
        return colours[style];
    };
    for (long line = 0; line < count; line += l) {
        const double y = double(line / l) * m;
        if (y >= height())
            break;
        const long start = send(m_editor, QsciScintillaBase::SCI_POSITIONFROMLINE, line);
        const long end = send(m_editor, QsciScintillaBase::SCI_GETLINEENDPOSITION, line);
        if (end <= start)
            continue;
        const long n = qMin<long>(end - start, kColumns);
        const QByteArray text = sci::textRange(m_editor, start, start + n);
        const double barHeight = qMax(1.0, m - 0.5);
        int runStart = -1;
        int runStyle = 0;
        auto flush = [&](int column) {
            if (runStart >= 0 && column > runStart)
                p.fillRect(
                    QRectF(kTextLeft + runStart * cell, y, (column - runStart) * cell, barHeight),
                    colourOf(runStyle));
            runStart = -1;
        };
        for (int a = 0; a < n; ++a) {
            if (a >= text.size() || isBlank(text.at(a))) {
                flush(a);
                continue;
            }
            const int style = int(send(m_editor, QsciScintillaBase::SCI_GETSTYLEAT, start + a));
            if (runStart >= 0 && style != runStyle)
                flush(a);
            if (runStart < 0) {
                runStart = a;
                runStyle = style;
            }
        }
        flush(int(n));
    }
    for (int line : m_editor->highlightedLines(kMaxHighlightLines)) {
        const double y = double(line / l) * m;
        if (y >= height())
            break;
        p.fillRect(QRectF(1, y, 5, qMax(2.0, m)), QColor(229, 168, 0));
    }
    const long bookmarkMask = 1L << CodeEditor::BookmarkMarker;
    for (long line = send(m_editor, QsciScintillaBase::SCI_MARKERNEXT, 0, bookmarkMask); line >= 0;
         line = send(m_editor, QsciScintillaBase::SCI_MARKERNEXT, line + 1, bookmarkMask)) {
        const double y = double(line / l) * m;
        if (y >= height())
            break;
        p.fillRect(QRectF(1, y, 5, qMax(2.0, m)), QColor(61, 165, 245));
    }
}

void Minimap::paintEvent(QPaintEvent *)
{
    if (m_dirty || m_picture.isNull())
        render();
    QPainter p(this);
    p.drawPixmap(0, 0, m_picture);
    if (send(m_editor, QsciScintillaBase::SCI_GETLINECOUNT) < 1)
        return;
    const QColor band = mix(m_editor->themeBackground(), m_editor->themeForeground(), 25);
    const double l = linesPerRow();
    const double m = rowHeight();
    const long top = send(m_editor,
                          QsciScintillaBase::SCI_DOCLINEFROMVISIBLE,
                          send(m_editor, QsciScintillaBase::SCI_GETFIRSTVISIBLELINE));
    const long visible = send(m_editor, QsciScintillaBase::SCI_LINESONSCREEN);
    QColor translucent = band;
    translucent.setAlpha(60);
    p.fillRect(QRectF(0, m / l * top, width(), qMax(6.0, m / l * qMax(1L, visible))), translucent);
    p.setPen(band);
    p.drawLine(0, 0, 0, height());
}

void Minimap::scrollToY(double y)
{
    const long count = send(m_editor, QsciScintillaBase::SCI_GETLINECOUNT);
    long line = 0;
    if (count > 0 && height() > 0) {
        line = long(std::floor(y / rowHeight())) * linesPerRow();
        line = qBound(0L, line, count - 1);
    }
    const long target
        = qMax(0L, line - qMax(1L, send(m_editor, QsciScintillaBase::SCI_LINESONSCREEN)) / 2);
    send(m_editor,
         QsciScintillaBase::SCI_SETFIRSTVISIBLELINE,
         send(m_editor, QsciScintillaBase::SCI_VISIBLEFROMDOCLINE, target));
    update();
}

void Minimap::mousePressEvent(QMouseEvent *event)
{
    scrollToY(event->position().y());
    event->accept();
}

void Minimap::mouseMoveEvent(QMouseEvent *event)
{
    if (!(event->buttons() & Qt::LeftButton)) {
        event->ignore();
        return;
    }
    scrollToY(event->position().y());
    event->accept();
}

void Minimap::wheelEvent(QWheelEvent *event)
{
    const int delta = event->angleDelta().y();
    if (delta == 0) {
        event->ignore();
        return;
    }
    if ((delta > 0) != (m_wheelRemainder > 0))
        m_wheelRemainder = 0;
    m_wheelRemainder += delta;
    const int steps = m_wheelRemainder / kWheelStep;
    m_wheelRemainder %= kWheelStep;
    if (steps != 0) {
        const long first = send(m_editor, QsciScintillaBase::SCI_GETFIRSTVISIBLELINE);
        send(m_editor,
             QsciScintillaBase::SCI_SETFIRSTVISIBLELINE,
             qMax(0L, first - kLinesPerStep * steps));
        update();
    }
    event->accept();
}

void Minimap::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (event->size() != event->oldSize())
        m_dirty = true;
}
