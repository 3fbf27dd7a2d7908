// The checklist editing of a sticky note: stored text to and from the editor's document, the
// typing rules, clicks on check boxes and the removal of checked items.

#include "capture/stickynotes/checklist.h"
#include "capture/stickynotes/stickynotes.h"
#include "capture/stickynotes/stickynotewidget.h"

#include <QKeyEvent>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

namespace {

void setMarker(QTextCursor &cursor, QTextBlockFormat::MarkerType marker)
{
    QTextBlockFormat format = cursor.blockFormat();
    format.setMarker(marker);
    cursor.setBlockFormat(format);
}

} // namespace

void StickyNoteWidget::setText(const QString &text)
{
    QTextDocument *doc = m_editor->document();
    doc->clear();
    doc->setDocumentMargin(8);
    QTextCursor cursor(doc);
    cursor.beginEditBlock();
    QString plain = text;
    plain.remove(QLatin1Char('\r'));
    const QStringList lines = plain.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
        bool checked = false;
        QString item;
        if (stickynotes::parseChecklistLine(lines.at(i), &checked, &item)) {
            cursor.insertText(item);
            checklist::makeItem(cursor, checked);
        } else {
            cursor.insertText(lines.at(i));
        }
    }
    cursor.endEditBlock();
    doc->clearUndoRedoStacks();
}

QString StickyNoteWidget::toText() const
{
    QStringList lines;
    for (QTextBlock b = m_editor->document()->begin(); b.isValid(); b = b.next()) {
        QString line = b.text();
        line.replace(QChar(0x2028), QLatin1Char('\n'));
        line.replace(QChar(0x00A0), QLatin1Char(' '));
        if (checklist::isItem(b))
            line = stickynotes::checklistLine(checklist::isChecked(b), line);
        lines << line;
    }
    return lines.join(QLatin1Char('\n'));
}

bool StickyNoteWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (m_editor) {
        if (watched == m_editor && event->type() == QEvent::KeyPress) {
            if (handleEditorKey(static_cast<QKeyEvent *>(event)))
                return true;
        } else if (watched == m_editor->viewport()) {
            if (handleViewportMouse(event))
                return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

bool StickyNoteWidget::handleEditorKey(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool plainOrShift = mods == Qt::NoModifier || mods == Qt::ShiftModifier;
    QTextCursor cursor = m_editor->textCursor();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        if (mods == (Qt::ControlModifier | Qt::ShiftModifier)) {
            toggleCheckedInSelection();
            return true;
        }
        if (!plainOrShift || !checklist::isItem(cursor.block()))
            return false;
        cursor.beginEditBlock();
        cursor.removeSelectedText();
        if (cursor.block().text().isEmpty()) {
            checklist::clearItem(cursor);
        } else if (!cursor.atBlockStart()) {
            QTextBlockFormat format = cursor.blockFormat();
            format.setMarker(QTextBlockFormat::MarkerType::Unchecked);
            cursor.insertBlock(format, cursor.charFormat());
        } else {
            cursor.insertBlock(cursor.blockFormat(), cursor.charFormat());
            QTextCursor above(cursor.block().previous());
            setMarker(above, QTextBlockFormat::MarkerType::Unchecked);
        }
        cursor.endEditBlock();
        m_editor->setTextCursor(cursor);
        m_editor->ensureCursorVisible();
        return true;
    }
    case Qt::Key_Backspace:
        if (mods != Qt::NoModifier || cursor.hasSelection() || !cursor.atBlockStart()
            || !checklist::isItem(cursor.block()))
            return false;
        cursor.beginEditBlock();
        checklist::clearItem(cursor);
        cursor.endEditBlock();
        return true;
    case Qt::Key_Space: {
        if (!plainOrShift || cursor.hasSelection() || checklist::isItem(cursor.block()))
            return false;
        const QString before = cursor.block().text().left(cursor.positionInBlock());
        bool checked = false;
        if (!stickynotes::isChecklistTrigger(before, &checked))
            return false;
        cursor.beginEditBlock();
        cursor.setPosition(cursor.block().position(), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        checklist::makeItem(cursor, checked);
        cursor.endEditBlock();
        m_editor->setTextCursor(cursor);
        return true;
    }
    default:
        return false;
    }
}

bool StickyNoteWidget::handleViewportMouse(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton || mouse->modifiers() != Qt::NoModifier)
            return false;
        const QTextBlock block = markerBlockAt(mouse->position().toPoint());
        if (!block.isValid())
            return false;
        QTextCursor cursor(block);
        setMarker(cursor,
                  checklist::isChecked(block) ? QTextBlockFormat::MarkerType::Unchecked
                                              : QTextBlockFormat::MarkerType::Checked);
        m_markerPressConsumed = true;
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!m_markerPressConsumed)
            return false;
        m_markerPressConsumed = false;
        return true;
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->buttons() != Qt::NoButton)
            return false;
        const bool over = markerBlockAt(mouse->position().toPoint()).isValid();
        if (over != m_hoverOnMarker) {
            m_hoverOnMarker = over;
            m_editor->viewport()->setCursor(over ? Qt::PointingHandCursor : Qt::IBeamCursor);
        }
        return over;
    }
    case QEvent::Leave:
        if (m_hoverOnMarker) {
            m_hoverOnMarker = false;
            m_editor->viewport()->setCursor(Qt::IBeamCursor);
        }
        return false;
    default:
        return false;
    }
}

QTextBlock StickyNoteWidget::markerBlockAt(const QPoint &point) const
{
    const QTextBlock block = m_editor->cursorForPosition(point).block();
    if (!checklist::isItem(block) || !block.layout() || block.layout()->lineCount() < 1)
        return QTextBlock();
    const int v = m_editor->verticalScrollBar()->value();
    const int h = m_editor->horizontalScrollBar()->value();
    const QTextLine line = block.layout()->lineAt(0);
    const QPointF origin = block.layout()->position();
    const qreal y = point.y() + v;
    const qreal top = origin.y() + line.y();
    const bool hit = top <= y && y < top + line.height()
                     && point.x() + h < origin.x() + line.naturalTextRect().left();
    return hit ? block : QTextBlock();
}

void StickyNoteWidget::toggleCheckedInSelection()
{
    const QList<QTextBlock> blocks = checklist::blocksInSelection(m_editor->textCursor());
    bool allItems = true;
    bool allChecked = true;
    for (const QTextBlock &b : blocks) {
        allItems = allItems && checklist::isItem(b);
        allChecked = allChecked && checklist::isChecked(b);
    }
    QTextCursor edit(m_editor->document());
    edit.beginEditBlock();
    for (const QTextBlock &b : blocks) {
        QTextCursor cursor(b);
        if (!allItems) {
            if (!checklist::isItem(b))
                checklist::makeItem(cursor, false);
        } else {
            setMarker(cursor,
                      allChecked ? QTextBlockFormat::MarkerType::Unchecked
                                 : QTextBlockFormat::MarkerType::Checked);
        }
    }
    edit.endEditBlock();
}

void StickyNoteWidget::toggleChecklist()
{
    const QList<QTextBlock> blocks = checklist::blocksInSelection(m_editor->textCursor());
    bool allItems = true;
    for (const QTextBlock &b : blocks)
        allItems = allItems && checklist::isItem(b);
    QTextCursor edit(m_editor->document());
    edit.beginEditBlock();
    for (const QTextBlock &b : blocks) {
        QTextCursor cursor(b);
        if (allItems)
            checklist::clearItem(cursor);
        else if (!checklist::isItem(b))
            checklist::makeItem(cursor, false);
    }
    edit.endEditBlock();
    m_editor->setFocus();
}

void StickyNoteWidget::removeDoneItems()
{
    QTextDocument *doc = m_editor->document();
    QTextCursor edit(doc);
    edit.beginEditBlock();
    QTextBlock b = doc->lastBlock();
    while (b.isValid()) {
        const QTextBlock previous = b.previous();
        if (checklist::isChecked(b)) {
            QTextCursor cursor(doc);
            if (previous.isValid()) {
                cursor.setPosition(previous.position() + previous.length() - 1);
                cursor.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
            } else if (b.next().isValid()) {
                const QTextBlock next = b.next();
                const QTextBlockFormat format = next.blockFormat();
                cursor.setPosition(0);
                cursor.setPosition(next.position(), QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
                QTextCursor first(doc->firstBlock());
                first.setBlockFormat(format);
            } else {
                cursor.setPosition(b.position());
                cursor.setPosition(b.position() + b.length() - 1, QTextCursor::KeepAnchor);
                cursor.removeSelectedText();
                checklist::clearItem(cursor);
            }
        }
        b = previous;
    }
    edit.endEditBlock();
}
