// Heading outline and folding of the formatted editor. A heading is addressed by its index among
// the document's headings, the one form the note tab also keeps in its view state.
#include "editors/markdown/formatted/wysiwygeditor.h"

#include "editors/markdown/formatted/wysiwygstickyscroll.h"

#include <QAbstractTextDocumentLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextDocument>

#include <algorithm>

namespace {

constexpr int kMarkerReach = 14;
constexpr int kMarkerTolerance = 7;

// Last block of the section of `heading`, or an invalid block when the section is empty.
QTextBlock sectionEnd(const QTextBlock &heading)
{
    const int level = heading.blockFormat().headingLevel();
    QTextBlock last;
    for (QTextBlock block = heading.next(); block.isValid(); block = block.next()) {
        const int other = block.blockFormat().headingLevel();
        if (other >= 1 && other <= level)
            break;
        last = block;
    }
    return last;
}

double markerCentre(const QRectF &rect, const QTextBlock &block)
{
    const QFontMetricsF metrics(block.charFormat().font());
    return rect.top() + std::min(rect.height(), metrics.height()) * 0.5;
}

} // namespace

const QList<QTextBlock> &WysiwygEditor::headingBlocks() const
{
    const QTextDocument *doc = document();
    if (doc != m_headingDocument || doc->revision() != m_headingRevision) {
        m_headingList.clear();
        for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
            if (block.blockFormat().headingLevel() > 0)
                m_headingList.append(block);
        }
        m_headingDocument = doc;
        m_headingRevision = doc->revision();
    }
    return m_headingList;
}

void WysiwygEditor::applyFolding()
{
    const QList<QTextBlock> &headings = headingBlocks();
    for (auto it = m_foldedHeadings.begin(); it != m_foldedHeadings.end();) {
        if (*it < 0 || *it >= headings.size())
            it = m_foldedHeadings.erase(it);
        else
            ++it;
    }
    QSet<int> hidden;
    for (int index : std::as_const(m_foldedHeadings)) {
        const QTextBlock heading = headings[index];
        const QTextBlock last = sectionEnd(heading);
        if (!last.isValid())
            continue;
        for (QTextBlock block = heading.next(); block.isValid(); block = block.next()) {
            hidden.insert(block.blockNumber());
            if (block == last)
                break;
        }
    }
    bool changed = false;
    QTextDocument *doc = document();
    for (QTextBlock block = doc->begin(); block.isValid(); block = block.next()) {
        const bool visible = !hidden.contains(block.blockNumber());
        if (block.isVisible() != visible) {
            block.setVisible(visible);
            changed = true;
        }
    }
    if (!changed)
        return;
    const QTextBlock caret = textCursor().block();
    if (!caret.isVisible()) {
        QTextBlock before = caret.previous();
        while (before.isValid() && !before.isVisible())
            before = before.previous();
        if (before.isValid()) {
            QTextCursor cursor(doc);
            cursor.setPosition(before.position() + before.length() - 1);
            setTextCursor(cursor);
        }
    }
    doc->markContentsDirty(0, doc->characterCount());
    viewport()->update();
    if (m_sticky)
        m_sticky->refresh();
}

void WysiwygEditor::toggleFold(int headingIndex)
{
    if (headingIndex < 0 || headingIndex >= headingBlocks().size())
        return;
    if (!m_foldedHeadings.remove(headingIndex))
        m_foldedHeadings.insert(headingIndex);
    applyFolding();
}

void WysiwygEditor::setCaretSectionFolded(bool folded)
{
    const QList<QTextBlock> &headings = headingBlocks();
    const int caret = textCursor().blockNumber();
    int index = -1;
    for (int i = 0; i < headings.size() && headings[i].blockNumber() <= caret; ++i)
        index = i;
    if (index < 0 || m_foldedHeadings.contains(index) == folded)
        return;
    if (folded)
        m_foldedHeadings.insert(index);
    else
        m_foldedHeadings.remove(index);
    applyFolding();
}

void WysiwygEditor::setAllFolded(bool folded)
{
    m_foldedHeadings.clear();
    if (folded) {
        for (int i = 0; i < headingBlocks().size(); ++i)
            m_foldedHeadings.insert(i);
    }
    applyFolding();
}

QList<int> WysiwygEditor::foldedHeadings() const
{
    QList<int> out(m_foldedHeadings.cbegin(), m_foldedHeadings.cend());
    std::sort(out.begin(), out.end());
    return out;
}

void WysiwygEditor::setFoldedHeadings(const QList<int> &indexes)
{
    m_foldedHeadings.clear();
    for (int index : indexes) {
        if (index >= 0)
            m_foldedHeadings.insert(index);
    }
    applyFolding();
}

void WysiwygEditor::revealBlock(const QTextBlock &block)
{
    if (m_foldedHeadings.isEmpty() || !block.isValid() || block.isVisible())
        return;
    const QList<QTextBlock> &headings = headingBlocks();
    const int number = block.blockNumber();
    for (auto it = m_foldedHeadings.begin(); it != m_foldedHeadings.end();) {
        const QTextBlock heading = *it >= 0 && *it < headings.size() ? headings[*it] : QTextBlock();
        const QTextBlock last = heading.isValid() ? sectionEnd(heading) : QTextBlock();
        if (last.isValid() && number > heading.blockNumber() && number <= last.blockNumber())
            it = m_foldedHeadings.erase(it);
        else
            ++it;
    }
    applyFolding();
}

int WysiwygEditor::foldMarkerAt(const QPoint &point) const
{
    if (point.x() < 0 || point.x() > kMarkerReach)
        return -1;
    const QList<QTextBlock> &headings = headingBlocks();
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    const QPointF scroll(horizontalScrollBar()->value(), verticalScrollBar()->value());
    for (int i = 0; i < headings.size(); ++i) {
        const QTextBlock &block = headings[i];
        if (!block.isVisible())
            continue;
        const QRectF rect = layout->blockBoundingRect(block).translated(-scroll);
        if (std::abs(markerCentre(rect, block) - point.y()) <= kMarkerTolerance)
            return i;
    }
    return -1;
}

void WysiwygEditor::paintFoldMarkers(QPainter *painter,
                                     const QPointF &offset,
                                     const QRectF &clip,
                                     int firstPosition,
                                     int lastPosition) const
{
    const QList<QTextBlock> &headings = headingBlocks();
    if (headings.isEmpty())
        return;
    QColor fill = m_colors.text;
    fill.setAlpha(130);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    painter->setBrush(fill);
    QAbstractTextDocumentLayout *layout = document()->documentLayout();
    for (int i = 0; i < headings.size(); ++i) {
        const QTextBlock &block = headings[i];
        if (!block.isVisible())
            continue;
        const QRectF rect = layout->blockBoundingRect(block).translated(offset);
        if (rect.top() > clip.bottom() || block.position() > lastPosition)
            break;
        if (rect.bottom() < clip.top() || block.position() + block.length() < firstPosition)
            continue;
        const double y = markerCentre(rect, block);
        QPainterPath path;
        if (m_foldedHeadings.contains(i)) {
            path.moveTo(4.5, y - 4);
            path.lineTo(10.5, y);
            path.lineTo(4.5, y + 4);
        } else {
            path.moveTo(3.0, y - 2.5);
            path.lineTo(11.0, y - 2.5);
            path.lineTo(7.0, y + 3.5);
        }
        path.closeSubpath();
        painter->drawPath(path);
    }
    painter->restore();
}

void WysiwygEditor::paintEvent(QPaintEvent *event)
{
    QTextEdit::paintEvent(event);
    QPainter painter(QTextEdit::viewport());
    const QPointF offset(-horizontalScrollBar()->value(), -verticalScrollBar()->value());
    const QRectF clip = QTextEdit::viewport()->rect();
    const int first = cursorForPosition(QPoint(0, 0)).position();
    const int last = cursorForPosition(clip.bottomRight().toPoint()).position();
    paintFoldMarkers(&painter, offset, clip, first, last);
    paintFieldOutlines(&painter, document()->findBlock(first), offset, clip);
    paintDrawnBlockChips(&painter, document(), offset, QTextEdit::viewport()->width());
}

void WysiwygEditor::mouseMoveEvent(QMouseEvent *event)
{
    const QPoint point = event->position().toPoint();
    const int marker = foldMarkerAt(point);
    const bool chip = !(event->buttons() & Qt::LeftButton) && hoverDrawnBlock(point);
    if (marker != m_hoveredFold || chip != m_chipCursor) {
        m_hoveredFold = marker;
        m_chipCursor = chip;
        QTextEdit::viewport()->setCursor(marker >= 0 || chip ? Qt::PointingHandCursor
                                                             : Qt::IBeamCursor);
    }
    QTextEdit::mouseMoveEvent(event);
}

void WysiwygEditor::mousePressEvent(QMouseEvent *event)
{
    // A click ends the walk through template fields.
    m_editHintActive = false;
    if (event->button() == Qt::LeftButton) {
        const int marker = foldMarkerAt(event->position().toPoint());
        if (marker >= 0) {
            toggleFold(marker);
            event->accept();
            return;
        }
        if (pressDrawnBlockChip(event->position().toPoint())) {
            event->accept();
            return;
        }
    }
    // A press elsewhere closes an open block bar, and still places the caret.
    if (m_blockBeingEdited >= 0)
        emit blockEditFinishRequested();
    QTextEdit::mousePressEvent(event);
}
