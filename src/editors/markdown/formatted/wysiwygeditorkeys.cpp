// Keyboard handling of the formatted editor: which editing command each key runs, the guards
// of generated content and of box closing lines, and the keys of table cells.

#include "editors/markdown/calendar/calendartable.h"
#include "editors/markdown/formatted/wysiwygeditor.h"
#include "editors/markdown/insert/slashmenu.h"
#include "editors/markdown/markdownhost.h"
#include "editors/markdown/richtext/mdproperty.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextList>
#include <QTextTable>

#include <algorithm>

namespace {

bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

// No modifier apart from the keypad flag.
bool noModifier(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool exactly(Qt::KeyboardModifiers modifiers, Qt::KeyboardModifiers wanted)
{
    return (modifiers & ~Qt::KeypadModifier) == wanted;
}

bool printableText(const QKeyEvent *event)
{
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint()
           && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
}

bool generated(const QTextBlock &block)
{
    return block.isValid()
           && !block.blockFormat().stringProperty(wysiwyg::RawBlockSource).isEmpty();
}

} // namespace

bool WysiwygEditor::isGeneratedBlock(const QTextBlock &block)
{
    return generated(block);
}

bool WysiwygEditor::event(QEvent *event)
{
    if (event->type() == QEvent::ShortcutOverride
        && isFormatShortcut(static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    return QTextEdit::event(event);
}

bool WysiwygEditor::isFormatShortcut(const QKeyEvent *event) const
{
    if (!event || isReadOnly() || m_readingMode)
        return false;
    const Qt::KeyboardModifiers mods = event->modifiers();
    const int key = event->key();
    if (mods == Qt::ControlModifier)
        return (key >= Qt::Key_1 && key <= Qt::Key_6) || key == Qt::Key_B || key == Qt::Key_I;
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier))
        return key == Qt::Key_C || key == Qt::Key_H || key == Qt::Key_V || key == Qt::Key_X;
    return false;
}

void WysiwygEditor::keyReleaseEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Control && !m_readingMode
        && viewport()->rect().contains(viewport()->mapFromGlobal(QCursor::pos())))
        viewport()->setCursor(Qt::IBeamCursor);
    QTextEdit::keyReleaseEvent(event);
}

void WysiwygEditor::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    const bool editable = !isReadOnly() && m_blockBeingEdited < 0;

    if (completionPopupVisible()
        && (key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab
            || isEnter(key))) {
        event->ignore();
        return;
    }

    // The slash menu never takes the focus: its keys are handed to it from here.
    if (m_slashMenu && m_slashMenu->isVisible()) {
        switch (key) {
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Home:
        case Qt::Key_End:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_PageUp:
        case Qt::Key_PageDown:
            QApplication::sendEvent(m_slashMenu, event);
            event->accept();
            return;
        default:
            break;
        }
    }

    if (m_blockBeingEdited >= 0) {
        if (printableText(event) || key == Qt::Key_Escape)
            emit blockEditFinishRequested();
        if (key == Qt::Key_Escape) {
            event->accept();
            return;
        }
    }

    if (key == Qt::Key_Space && exactly(mods, Qt::ControlModifier) && editable) {
        if (MarkdownHost::instance().config(QStringLiteral("featureUnitCalc"), false).toBool()) {
            offerCalculation();
            event->accept();
            return;
        }
    }

    if (editable && isEnter(key) && ctrl) {
        int at = formulaAtCaret();
        if (at < 0)
            at = drawnBlockAtCaret();
        if (at >= 0) {
            emit editBlockRequested(at);
            event->accept();
            return;
        }
        const QTextCursor cursor = textCursor();
        if (QTextTable *table = cursor.currentTable()) {
            const QTextTableCell cell = table->cellAt(cursor);
            insertTableRowAndEnter(table, cell.row() + 1, cell.column());
            event->accept();
            return;
        }
    }

    if (editable && key == Qt::Key_Backspace && !ctrl && !event->isAutoRepeat()
        && unwrapFormulaBeforeCaret()) {
        event->accept();
        return;
    }

    if (!isReadOnly()) {
        QTextCursor cursor = textCursor();
        if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && cursor.hasSelection()
            && selectionTouchesGenerated(cursor) && selectionCoversWholeGenerated(cursor)) {
            deleteSelectionClearingGenerated();
            event->accept();
            return;
        }
        if (keyTouchesGenerated(event)) {
            leaveGeneratedContent();
            if (key == Qt::Key_Backspace || key == Qt::Key_Delete
                || selectionTouchesGenerated(textCursor())) {
                event->accept();
                return;
            }
        }
    }

    if (!isReadOnly() && key == Qt::Key_Backspace
        && exactly(mods, Qt::ControlModifier | Qt::ShiftModifier) && !event->isAutoRepeat()) {
        if (!unwrapSpanBeforeCaret())
            emit gestureRefused(tr("O cursor não está no fim de um trecho formatado."));
        event->accept();
        return;
    }

    if (deletesBoxClose(event)) {
        emit boxCloseIsProtected();
        event->accept();
        return;
    }

    if (m_editHintActive && !isReadOnly()) {
        if (key == Qt::Key_Escape) {
            m_editHintActive = false;
            emit editHintChanged(QString());
        } else if ((key == Qt::Key_Tab || key == Qt::Key_Backtab)
                   && !(mods & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
            if (gotoTemplateField(key == Qt::Key_Tab && !(mods & Qt::ShiftModifier))) {
                event->accept();
                return;
            }
        } else if (key == Qt::Key_Down && exactly(mods, Qt::AltModifier)) {
            const QTextCursor caret = textCursor();
            if (!templateFieldOptions(caret).isEmpty()) {
                showTemplateFieldOptions(
                    caret, QTextEdit::viewport()->mapToGlobal(cursorRect().bottomLeft()));
                event->accept();
                return;
            }
        }
    }

    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !isReadOnly()
        && !(mods & ~(Qt::ShiftModifier | Qt::KeypadModifier))) {
        const bool forward = key == Qt::Key_Tab && !(mods & Qt::ShiftModifier);
        if (moveToNeighbourCell(forward) || indentListItems(forward)) {
            event->accept();
            return;
        }
    }

    if (exactly(mods, Qt::ControlModifier | Qt::ShiftModifier)) {
        if (key == Qt::Key_BracketLeft || key == Qt::Key_BraceLeft) {
            setCaretSectionFolded(true);
            event->accept();
            return;
        }
        if (key == Qt::Key_BracketRight || key == Qt::Key_BraceRight) {
            setCaretSectionFolded(false);
            event->accept();
            return;
        }
    }

    if (isFormatShortcut(event)) {
        if (mods == Qt::ControlModifier) {
            if (key == Qt::Key_B)
                toggleBold();
            else if (key == Qt::Key_I)
                toggleItalic();
            else
                toggleHeadingLevel(key - Qt::Key_0);
        } else if (key == Qt::Key_X) {
            toggleStrikeOut();
        } else if (key == Qt::Key_H) {
            toggleMark(QStringLiteral("=="));
        } else if (key == Qt::Key_C) {
            toggleInlineCode();
        } else if (key == Qt::Key_V) {
            pastePlainText();
        }
        event->accept();
        return;
    }

    if (editable && isEnter(key) && exactly(mods, Qt::ControlModifier | Qt::ShiftModifier)) {
        QTextCursor cursor = textCursor();
        QTextBlockFormat format = cursor.blockFormat();
        const auto marker = format.marker();
        if (marker == QTextBlockFormat::MarkerType::NoMarker) {
            emit gestureRefused(tr("Esta linha não é uma tarefa. Use Formatar → Caixa de tarefa."));
        } else {
            format.setMarker(marker == QTextBlockFormat::MarkerType::Checked
                                 ? QTextBlockFormat::MarkerType::Unchecked
                                 : QTextBlockFormat::MarkerType::Checked);
            cursor.beginEditBlock();
            cursor.setBlockFormat(format);
            cursor.endEditBlock();
        }
        event->accept();
        return;
    }

    if (isEnter(key) && noModifier(mods) && !isReadOnly() && applyInputRule(QLatin1Char('\n'))) {
        if (!textCursor().block().blockFormat().hasProperty(QTextFormat::BlockCodeFence)) {
            QTextEdit::keyPressEvent(event);
            QTextCursor cursor = textCursor();
            QTextBlockFormat format = cursor.blockFormat();
            if (format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
                format.clearProperty(QTextFormat::BlockTrailingHorizontalRulerWidth);
                cursor.setBlockFormat(format);
            }
        }
        event->accept();
        return;
    }

    if (key == Qt::Key_Control && !m_readingMode)
        updateHoverCursor();

    const QTextCursor before = textCursor();
    const bool typedOne = event->text().size() == 1 && event->text().at(0).isPrint() && !ctrl;
    const bool atSpanEnd = typedOne && atFormattedSpanEnd(before);
    const int beforePosition = before.position();
    const bool hadSelection = before.hasSelection();

    if (isEnter(key) && noModifier(mods) && editable) {
        QTextCursor cursor = textCursor();
        if (cursor.currentTable()) {
            insertSoftBreak();
            event->accept();
            return;
        }
        if (!cursor.hasSelection() && cursor.block().text().isEmpty()) {
            const QTextBlock previous = cursor.block().previous();
            if (previous.isValid()) {
                QTextCursor probe(previous);
                QTextTable *table = probe.currentTable();
                if (table && table->columns() > 0 && !calendartable::isCalendarTable(table)) {
                    insertTableRowAndEnter(table, table->rows(), 0);
                    event->accept();
                    return;
                }
            }
        }
    }

    if (isEnter(key) && exactly(mods, Qt::ShiftModifier) && editable) {
        insertSoftBreak();
        event->accept();
        return;
    }

    if (key == Qt::Key_Backspace && noModifier(mods) && editable && !before.hasSelection()
        && before.atBlockStart() && before.currentList()) {
        QTextCursor cursor = textCursor();
        if (cursor.currentList()->format().indent() < 2) {
            cursor.beginEditBlock();
            removeFromList(cursor);
            restyleBlock(cursor.block());
            cursor.endEditBlock();
            setTextCursor(cursor);
            syncTypingFormat(cursor.block());
        } else {
            indentListItems(false);
        }
        event->accept();
        return;
    }

    if (isEnter(key) && noModifier(mods) && editable && !before.hasSelection()
        && before.block().text().isEmpty() && !before.currentList()) {
        const QTextBlockFormat format = before.blockFormat();
        const bool plain = format.headingLevel() <= 0 && format.indent() <= 0
                           && format.marker() == QTextBlockFormat::MarkerType::NoMarker
                           && !format.hasProperty(QTextFormat::BlockQuoteLevel)
                           && !format.hasProperty(QTextFormat::BlockCodeFence)
                           && !format.hasProperty(QTextFormat::BlockCodeLanguage)
                           && !format.hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)
                           && !format.hasProperty(wysiwyg::ListDepth) && !generated(before.block());
        if (plain) {
            QTextCursor cursor = textCursor();
            cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
            setTextCursor(cursor);
            event->accept();
            return;
        }
    }

    QTextEdit::keyPressEvent(event);

    QTextCursor after = textCursor();
    if (atSpanEnd && after.position() > beforePosition) {
        QTextCursor typed(document());
        typed.setPosition(beforePosition);
        typed.setPosition(after.position(), QTextCursor::KeepAnchor);
        QTextCursor probe(document());
        probe.setPosition(after.position());
        typed.setCharFormat(plainCharFormat(probe.charFormat()));
        setCurrentCharFormat(plainCharFormat(currentCharFormat()));
    }
    if (isEnter(key) && !after.hasSelection() && after.block().text().isEmpty()
        && after.charFormat().hasProperty(wysiwyg::RawSource)) {
        const QTextCharFormat plain = plainCharFormat(after.charFormat());
        after.joinPreviousEditBlock();
        after.setBlockCharFormat(plain);
        after.endEditBlock();
        setCurrentCharFormat(plain);
    }
    if (event->text().size() == 1 && !ctrl)
        applyInputRule(event->text().at(0));
    updateCompleter();
    updateSlashMenu(event->text().size() == 1 ? event->text().at(0) : QChar(), hadSelection);
}

void WysiwygEditor::updateHoverCursor()
{
    const QPoint at = viewport()->mapFromGlobal(QCursor::pos());
    if (!viewport()->rect().contains(at))
        return;
    // The item under the pointer: wiki links, embeds and tags are followed with Ctrl+click.
    const QTextCursor hit = cursorForPosition(at);
    QTextCursor next(document());
    next.setPosition(std::min(hit.position() + 1, document()->characterCount() - 1));
    for (const QTextCharFormat &format : {hit.charFormat(), next.charFormat()}) {
        const int kind
            = format.hasProperty(wysiwyg::RawSource) ? format.intProperty(wysiwyg::SpanKind) : -1;
        if (kind == int(wysiwyg::RunKind::Wikilink) || kind == int(wysiwyg::RunKind::Embed)
            || kind == int(wysiwyg::RunKind::Tag)) {
            viewport()->setCursor(Qt::PointingHandCursor);
            return;
        }
    }
    const QString anchor = anchorAt(at);
    viewport()->setCursor(anchor.isEmpty() ? Qt::IBeamCursor : Qt::PointingHandCursor);
}

bool WysiwygEditor::keyTouchesGenerated(const QKeyEvent *event) const
{
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool counts
        = printableText(event) || key == Qt::Key_Backspace || key == Qt::Key_Delete || isEnter(key)
          || ((mods & Qt::ControlModifier) && (key == Qt::Key_V || key == Qt::Key_X))
          || (key == Qt::Key_Tab && (noModifier(mods) || exactly(mods, Qt::ShiftModifier)));
    if (!counts)
        return false;
    const QTextCursor cursor = textCursor();
    if (selectionTouchesGenerated(cursor))
        return true;
    if (cursor.hasSelection())
        return false;
    if (key == Qt::Key_Backspace && cursor.atBlockStart())
        return generated(cursor.block().previous());
    if (key == Qt::Key_Delete && cursor.atBlockEnd())
        return generated(cursor.block().next());
    return false;
}

void WysiwygEditor::leaveGeneratedContent()
{
    QTextBlock block = textCursor().block();
    if (!generated(block))
        return;
    while (generated(block.next()))
        block = block.next();
    QTextCursor cursor(document());
    if (block.next().isValid()) {
        cursor.setPosition(block.next().position());
    } else {
        cursor.movePosition(QTextCursor::End);
        cursor.insertBlock(QTextBlockFormat(), QTextCharFormat());
    }
    setTextCursor(cursor);
}

bool WysiwygEditor::deletesBoxClose(const QKeyEvent *event) const
{
    if (isReadOnly() || !noModifier(event->modifiers()))
        return false;
    const int key = event->key();
    if (key != Qt::Key_Backspace && key != Qt::Key_Delete)
        return false;
    const QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
        return false;
    const QTextBlock block = cursor.block();
    const int at = key == Qt::Key_Backspace ? cursor.position() - 1 : cursor.position();
    if (at < block.position() || at >= block.position() + block.length() - 1)
        return false;
    const QTextFragment fragment = fragmentAt(block, at);
    return fragment.isValid()
           && fragment.charFormat().intProperty(wysiwyg::SpanKind)
                  == int(wysiwyg::RunKind::ContainerClose)
           && fragment.charFormat().hasProperty(wysiwyg::RawSource);
}

bool WysiwygEditor::moveToNeighbourCell(bool forward)
{
    const QTextCursor cursor = textCursor();
    QTextTable *table = cursor.currentTable();
    if (!table || calendartable::isCalendarTable(table))
        return false;
    const QTextTableCell cell = table->cellAt(cursor);
    int row = cell.row();
    int column = cell.column() + (forward ? 1 : -1);
    if (forward && column >= table->columns()) {
        column = 0;
        ++row;
        if (row >= table->rows()) {
            insertTableRowAndEnter(table, table->rows(), 0);
            return true;
        }
    } else if (!forward && column < 0) {
        column = table->columns() - 1;
        --row;
        if (row < 0) {
            emit gestureRefused(tr("Já é a primeira célula da tabela."));
            return true;
        }
    }
    setTextCursor(table->cellAt(row, column).firstCursorPosition());
    return true;
}

void WysiwygEditor::insertTableRowAndEnter(QTextTable *table, int row, int column)
{
    if (!table)
        return;
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    table->insertRows(row, 1);
    styleTable(table);
    cursor.endEditBlock();
    const int c = std::clamp(column, 0, std::max(0, table->columns() - 1));
    setTextCursor(table->cellAt(row, c).firstCursorPosition());
}

void WysiwygEditor::insertSoftBreak()
{
    QTextCursor cursor = textCursor();
    cursor.insertText(QString(wysiwyg::kLineBreak), plainCharFormat(cursor.charFormat()));
    setTextCursor(cursor);
}

void WysiwygEditor::pastePlainText()
{
    if (isReadOnly())
        return;
    const QString text = QApplication::clipboard()->text();
    if (text.isEmpty())
        return;
    QTextCursor cursor = textCursor();
    const int start = cursor.selectionStart();
    QTextCharFormat format = plainCharFormat(cursor.charFormat());
    format.setForeground(m_colors.text);
    format.setFontUnderline(false);
    cursor.beginEditBlock();
    cursor.insertText(text, format);
    restyleRange(start, cursor.position());
    cursor.endEditBlock();
    setTextCursor(cursor);
}
