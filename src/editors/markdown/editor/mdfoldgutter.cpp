#include "editors/markdown/editor/mdfoldgutter.h"

#include "editors/markdown/editor/foldmark.h"
#include "editors/markdown/editor/markdowneditor.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>

MdFoldGutter::MdFoldGutter(MarkdownEditor *editor)
    : QWidget(editor)
    , m_editor(editor)
{
    setObjectName(QStringLiteral("mdChangeGutter"));
    setCursor(Qt::PointingHandCursor);
    setFixedWidth(14);
}

void MdFoldGutter::mousePressEvent(QMouseEvent *event)
{
    const int x = int(event->position().x());
    const int y = int(event->position().y());
    if (x > 3) {
        const int n = m_editor->headingAtGutterY(y);
        if (n >= 0)
            m_editor->toggleFold(n);
        return;
    }
    QTextBlock block = m_editor->firstVisibleBlock();
    while (block.isValid()) {
        if (block.isVisible()) {
            const QRectF r
                = m_editor->blockBoundingGeometry(block).translated(m_editor->contentOffset());
            if (r.top() > y + r.height())
                break;
            if (y >= r.top() && y < r.bottom()) {
                const int n = block.blockNumber();
                if (m_editor->m_addedLines.contains(n) || m_editor->m_modifiedLines.contains(n)
                    || m_editor->m_deletedLines.contains(n))
                    emit m_editor->diffMarkerClicked(n);
                return;
            }
        }
        block = block.next();
    }
}

void MdFoldGutter::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const QColor base = m_editor->palette().color(QPalette::Base);
    p.fillRect(event->rect(), base);
    const bool light = base.lightness() >= 128;
    const QRect area = event->rect();
    MarkdownEditor *e = m_editor;

    if (!e->m_addedLines.isEmpty() || !e->m_modifiedLines.isEmpty()
        || !e->m_deletedLines.isEmpty()) {
        for (QTextBlock block = e->firstVisibleBlock(); block.isValid(); block = block.next()) {
            if (!block.isVisible())
                continue;
            const QRectF g = e->blockBoundingGeometry(block).translated(e->contentOffset());
            const QRectF r(0, g.top(), 14, g.height());
            if (r.top() > area.bottom())
                break;
            if (r.bottom() < area.top())
                continue;
            const int n = block.blockNumber();
            QColor bar;
            if (e->m_addedLines.contains(n))
                bar = light ? QColor(27, 127, 50) : QColor(63, 185, 80);
            else if (e->m_modifiedLines.contains(n))
                bar = light ? QColor(138, 97, 0) : QColor(210, 153, 34);
            if (bar.isValid())
                p.fillRect(QRectF(0, r.top(), 4, r.height()), bar);
            if (e->m_deletedLines.contains(n)) {
                p.setRenderHint(QPainter::Antialiasing, true);
                QPainterPath tri;
                tri.moveTo(0, r.top());
                tri.lineTo(9, r.top());
                tri.lineTo(0, r.top() + 9);
                tri.closeSubpath();
                p.fillPath(tri, light ? QColor(179, 38, 30) : QColor(255, 107, 97));
            }
        }
    }

    const bool reuse = e->m_outlineDirty && e->m_foldTimer->isActive()
                       && e->document()->blockCount() == e->m_outlineBlockCount;
    const QList<mdoutline::Heading> outline = reuse ? e->m_outline : e->outlineHeadings();
    if (outline.isEmpty())
        return;
    QColor brush = e->palette().color(QPalette::Text);
    brush.setAlpha(120);
    p.setPen(Qt::NoPen);
    p.setBrush(brush);
    p.setRenderHint(QPainter::Antialiasing, true);
    const double lineHeight = QFontMetricsF(e->font()).height();
    QTextBlock block = e->firstVisibleBlock();
    int entry
        = int(std::lower_bound(outline.cbegin(),
                               outline.cend(),
                               block.blockNumber(),
                               [](const mdoutline::Heading &en, int n) { return en.line < n; })
              - outline.cbegin());
    for (; block.isValid() && entry < outline.size(); block = block.next()) {
        if (!block.isVisible())
            continue;
        const QRectF g = e->blockBoundingGeometry(block).translated(e->contentOffset());
        if (g.top() > area.bottom())
            break;
        while (entry < outline.size() && outline[entry].line < block.blockNumber())
            ++entry;
        if (entry >= outline.size() || outline[entry].line != block.blockNumber()
            || g.bottom() < area.top())
            continue;
        const double m = g.top() + qMin(g.height(), lineHeight) * 0.5;
        QPolygonF tri;
        if (dynamic_cast<FoldMark *>(block.userData()))
            tri << QPointF(4.5, m - 4) << QPointF(10.5, m) << QPointF(4.5, m + 4);
        else
            tri << QPointF(3, m - 2.5) << QPointF(11, m - 2.5) << QPointF(7, m + 3.5);
        p.drawPolygon(tri);
    }
}
