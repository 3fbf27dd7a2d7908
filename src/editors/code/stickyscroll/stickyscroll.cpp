#include "editors/code/stickyscroll/stickyscroll.h"

#include "editors/code/codeeditor.h"
#include "editors/code/codeeditorsettingssource.h"
#include "editors/code/minimap/minimap.h"
#include "editors/code/sci.h"

#include <Qsci/qsciscintillabase.h>

#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace {

using Sci = QsciScintillaBase;

constexpr int kHeaderFlag = 0x2000;
constexpr int kWheelStep = 120;
constexpr int kLinesPerStep = 3;
constexpr int kMargins = 5;

long send(const CodeEditor *editor, unsigned int message, long w = 0, long l = 0)
{
    return sci::send(editor, message, w, l);
}

QColor fromScintilla(long bgr)
{
    return QColor(int(bgr & 0xff), int((bgr >> 8) & 0xff), int((bgr >> 16) & 0xff));
}

bool isHeader(const CodeEditor *editor, long line)
{
    return send(editor, Sci::SCI_GETFOLDLEVEL, line) & kHeaderFlag;
}

} // namespace

StickyScroll::StickyScroll(CodeEditor *editor)
    : QWidget(editor->viewport())
    , m_editor(editor)
{
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    setCursor(Qt::PointingHandCursor);
    move(0, 0);
    hide();
}

int StickyScroll::rowHeight() const
{
    double scale = 1.0;
    if (QWidget *area = m_editor->viewport()) {
        const double property = area->property("ScintillaScale").toDouble();
        if (property > 0)
            scale = property;
    }
    const int height = int(std::lround(send(m_editor, Sci::SCI_TEXTHEIGHT, 0) / scale));
    return height > 0 ? height : m_editor->fontMetrics().height();
}

QList<int> StickyScroll::computeStickyLines() const
{
    QList<int> list;
    const long count = send(m_editor, Sci::SCI_GETLINECOUNT);
    if (!m_editor->configSnapshot().stickyScroll || count < 2)
        return list;
    const long first = send(m_editor, Sci::SCI_GETFIRSTVISIBLELINE);
    const long top = send(m_editor, Sci::SCI_DOCLINEFROMVISIBLE, first);
    if (const CodeEditor::StickyLinesProvider &provider = m_editor->stickyLinesProvider()) {
        list = provider(int(top));
        // Lines the strip covers may have longer lists of their own.
        while (!list.isEmpty() && list.size() <= MaxLines - 1) {
            const int n = int(list.size());
            const long d = send(m_editor, Sci::SCI_DOCLINEFROMVISIBLE, first + n);
            if (d >= count)
                break;
            list = provider(int(d));
            if (list.size() <= n)
                break;
        }
    } else {
        for (long parent = send(m_editor, Sci::SCI_GETFOLDPARENT, top); parent >= 0;
             parent = send(m_editor, Sci::SCI_GETFOLDPARENT, parent)) {
            if (isHeader(m_editor, parent))
                list.prepend(int(parent));
        }
        for (long i = top; i < count && list.size() <= MaxLines - 1; ++i) {
            const long row = send(m_editor, Sci::SCI_VISIBLEFROMDOCLINE, i) - first;
            if (row < 0)
                continue;
            if (row >= list.size())
                break;
            if (isHeader(m_editor, i) && !list.contains(int(i)))
                list.append(int(i));
        }
    }
    while (list.size() > MaxLines)
        list.removeFirst();
    return list;
}

void StickyScroll::refreshSticky()
{
    QWidget *area = m_editor->viewport();
    if (!area) {
        hide();
        return;
    }
    m_lines = computeStickyLines();
    if (m_lines.isEmpty()) {
        if (isVisible())
            hide();
        return;
    }
    int width = area->width();
    if (Minimap *minimap = m_editor->minimap(); minimap && minimap->isVisible())
        width -= minimap->width();
    setGeometry(0, 0, qMax(0, width), rowHeight() * int(m_lines.size()));
    raise();
    show();
    update();
}

void StickyScroll::paintEvent(QPaintEvent *)
{
    if (m_lines.isEmpty())
        return;
    QPainter p(this);
    const QColor background = m_editor->themeBackground();
    const QColor text = m_editor->themeForeground();
    const QColor divider(background.red() + (text.red() - background.red()) * 30 / 100,
                         background.green() + (text.green() - background.green()) * 30 / 100,
                         background.blue() + (text.blue() - background.blue()) * 30 / 100);
    QFont font = CodeEditorSettingsSource::instance().settings().font;
    if (font.pointSize() > 0)
        font.setPointSize(qMax(1, font.pointSize() + int(send(m_editor, Sci::SCI_GETZOOM))));
    const int numberWidth = int(send(m_editor, Sci::SCI_GETMARGINWIDTHN, 0));
    int marginsWidth = 0;
    for (int margin = 0; margin < kMargins; ++margin)
        marginsWidth += int(send(m_editor, Sci::SCI_GETMARGINWIDTHN, margin));
    const QColor numberFore
        = fromScintilla(send(m_editor, Sci::SCI_STYLEGETFORE, Sci::STYLE_LINENUMBER));
    const QColor numberBack
        = fromScintilla(send(m_editor, Sci::SCI_STYLEGETBACK, Sci::STYLE_LINENUMBER));
    const int h = rowHeight();
    p.fillRect(rect(), background);
    if (marginsWidth > 0)
        p.fillRect(QRect(0, 0, marginsWidth, height()), numberBack);
    for (int k = 0; k < m_lines.size(); ++k) {
        const int line = m_lines.at(k);
        const int y = k * h;
        p.setClipping(false);
        if (numberWidth > 0) {
            p.setFont(font);
            p.setPen(numberFore);
            p.drawText(QRect(0, y, numberWidth - 4, h),
                       Qt::AlignRight | Qt::AlignVCenter,
                       QString::number(line + 1));
        }
        p.setClipRect(QRect(marginsWidth, y, width() - marginsWidth, h));
        const long start = send(m_editor, Sci::SCI_POSITIONFROMLINE, line);
        const long end = send(m_editor, Sci::SCI_GETLINEENDPOSITION, line);
        long runStart = start;
        while (runStart < end) {
            const int style = int(send(m_editor, Sci::SCI_GETSTYLEAT, runStart));
            long runEnd = runStart + 1;
            while (runEnd < end && send(m_editor, Sci::SCI_GETSTYLEAT, runEnd) == style)
                ++runEnd;
            const int x = int(send(m_editor, Sci::SCI_POINTXFROMPOSITION, 0, runStart));
            QFont runFont = font;
            runFont.setBold(send(m_editor, Sci::SCI_STYLEGETBOLD, style) != 0);
            runFont.setItalic(send(m_editor, Sci::SCI_STYLEGETITALIC, style) != 0);
            p.setFont(runFont);
            p.setPen(fromScintilla(send(m_editor, Sci::SCI_STYLEGETFORE, style)));
            p.drawText(QRect(x, y, width() - x, h),
                       Qt::AlignLeft | Qt::AlignVCenter,
                       QString::fromUtf8(sci::textRange(m_editor, runStart, runEnd)));
            runStart = runEnd;
        }
    }
    p.setClipping(false);
    p.setPen(divider);
    p.drawLine(0, height() - 1, width(), height() - 1);
}

void StickyScroll::mousePressEvent(QMouseEvent *event)
{
    const int row = int(event->position().y()) / qMax(1, rowHeight());
    if (row < 0 || row >= m_lines.size()) {
        event->ignore();
        return;
    }
    const int line = m_lines.at(row);
    send(m_editor, Sci::SCI_SETFIRSTVISIBLELINE, send(m_editor, Sci::SCI_VISIBLEFROMDOCLINE, line));
    m_editor->goToLineColumn(line, 0);
    m_editor->setFocus();
    refreshSticky();
    event->accept();
}

void StickyScroll::wheelEvent(QWheelEvent *event)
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
        const long first = send(m_editor, Sci::SCI_GETFIRSTVISIBLELINE);
        send(m_editor, Sci::SCI_SETFIRSTVISIBLELINE, qMax(0L, first - kLinesPerStep * steps));
        refreshSticky();
    }
    event->accept();
}
