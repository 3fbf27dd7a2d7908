// Key handling of the Markdown source editor: which smart behaviour takes a key before the
// plain-text editing does, and the task, list and table keys.

#include "editors/markdown/editor/markdowneditor.h"
#include "editors/markdown/markdownhost.h"
#include "editors/markdown/services/mdlist.h"
#include "editors/markdown/services/mdtable.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QStringListModel>
#include <QTextBlock>

namespace {

const QRegularExpression &taskLine()
{
    static const QRegularExpression pattern(QStringLiteral("^(\\s*[-*+]\\s+)\\[([ xX]?)\\](.*)$"));
    return pattern;
}

bool isDelimiterRow(const QString &line)
{
    const QString t = line.trimmed();
    if (t.isEmpty())
        return false;
    bool hyphen = false;
    for (QChar c : t) {
        if (c == QLatin1Char('-'))
            hyphen = true;
        else if (c != QLatin1Char(' ') && c != QLatin1Char(':') && c != QLatin1Char('|'))
            return false;
    }
    return hyphen;
}

int cellCount(const QString &line)
{
    return int(mdtable::splitCells(line).size());
}

} // namespace

void MarkdownEditor::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (m_completer->popup()->isVisible()
        && (key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Backtab
            || key == Qt::Key_Return || key == Qt::Key_Enter)) {
        // Left to the completer, which chooses or closes.
        event->ignore();
        return;
    }
    if (handleSmartKey(event)) {
        event->accept();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
    updateCompletion();
}

bool MarkdownEditor::handleSmartKey(QKeyEvent *event)
{
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const int key = event->key();
    const bool writable = !QPlainTextEdit::isReadOnly();

    if (key == Qt::Key_Space && mods == Qt::ControlModifier && writable
        && MarkdownHost::instance().config(QStringLiteral("featureUnitCalc"), false).toBool()) {
        showCalculationResult();
        return true;
    }
    if (isFormatShortcut(event)) {
        if (mods == Qt::ControlModifier) {
            if (key == Qt::Key_B)
                applyFormat(QStringLiteral("bold"));
            else if (key == Qt::Key_I)
                applyFormat(QStringLiteral("italic"));
            else
                toggleHeadingLevel(key - Qt::Key_0);
        } else if (key == Qt::Key_X) {
            applyFormat(QStringLiteral("strike"));
        } else if (key == Qt::Key_H) {
            applyFormat(QStringLiteral("highlight"));
        } else if (key == Qt::Key_C) {
            applyFormat(QStringLiteral("code"));
        }
        return true;
    }
    if (mods == (Qt::ControlModifier | Qt::ShiftModifier)
        && (key == Qt::Key_BracketLeft || key == Qt::Key_BraceLeft || key == Qt::Key_BracketRight
            || key == Qt::Key_BraceRight)) {
        const bool fold = key == Qt::Key_BracketLeft || key == Qt::Key_BraceLeft;
        const int caretLine = textCursor().blockNumber();
        int heading = -1;
        for (const mdoutline::Heading &entry : outlineHeadings()) {
            if (entry.line > caretLine)
                break;
            heading = entry.line;
        }
        if (heading >= 0 && foldedHeadingLines().contains(heading) != fold)
            toggleFold(heading);
        return true;
    }
    const bool tabKey = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    const bool returnKey = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (handleFieldKey(event))
        return true;
    const bool plainOrShift = (mods & ~Qt::ShiftModifier) == Qt::NoModifier;
    const bool forward = key == Qt::Key_Tab && !(mods & Qt::ShiftModifier);
    if (tabKey && plainOrShift && writable && shiftListIndent(forward))
        return true;
    if (plainOrShift && writable && !textCursor().hasSelection()) {
        const bool tableRow = mdtable::isTableRow(textCursor().block().text());
        if (tabKey && tableRow)
            return tableTab(forward);
        if (returnKey && tableRow)
            return tableEnter();
        if (returnKey)
            return continueListOnEnter();
    }
    return false;
}

// ---- calculations

void MarkdownEditor::showCalculationResult()
{
    const CalcResult r = calculationFor(textCursor().block());
    if (r.status == unitcalc::Error) {
        emit gestureRefused(r.text);
        return;
    }
    if (r.status != unitcalc::Result) {
        emit gestureRefused(tr("Nada a calcular: o Ctrl+Espaço grava o resultado de uma linha de "
                               "conta terminada em “=”, fora de código e de fórmula."));
        return;
    }
    auto *model = qobject_cast<QStringListModel *>(m_completer->model());
    if (model)
        model->setStringList({r.text});
    m_wikilinkCompleting = false;
    m_citationCompleting = false;
    m_calcCompleting = true;
    m_completer->setCompletionPrefix(QString());
    QRect rect = cursorRect();
    rect.setWidth(completerPopupWidth(m_completer, 200));
    m_completer->complete(rect);
    m_completer->popup()->setCurrentIndex(m_completer->completionModel()->index(0, 0));
}

// ---- lists and tasks

bool MarkdownEditor::shiftListIndent(bool forward)
{
    const QString text = rawText();
    const QTextCursor cursor = textCursor();
    mdlist::ShiftResult result;
    if (!mdlist::shiftItems(text, cursor.anchor(), cursor.position(), forward, &result))
        return false;
    const QString &changed = result.text;
    int i = 0;
    const int common = int(qMin(text.size(), changed.size()));
    while (i < common && text.at(i) == changed.at(i))
        ++i;
    int j = 0;
    while (j < common - i && text.at(text.size() - 1 - j) == changed.at(changed.size() - 1 - j))
        ++j;
    QTextCursor edit(document());
    edit.setPosition(i);
    edit.setPosition(int(text.size()) - j, QTextCursor::KeepAnchor);
    edit.insertText(changed.mid(i, changed.size() - j - i));
    QTextCursor sel(document());
    const int limit = document()->characterCount() - 1;
    sel.setPosition(qBound(0, result.anchor, limit));
    sel.setPosition(qBound(0, result.position, limit), QTextCursor::KeepAnchor);
    setTextCursor(sel);
    return true;
}

bool MarkdownEditor::continueListOnEnter()
{
    QTextCursor cursor = textCursor();
    if (cursor.hasSelection())
        return false;
    const QTextBlock block = cursor.block();
    const QRegularExpressionMatch m = taskLine().match(block.text());
    if (!m.hasMatch() || cursor.positionInBlock() < m.capturedStart(3))
        return false;
    if (m.captured(3).trimmed().isEmpty()) {
        cursor.movePosition(QTextCursor::StartOfBlock);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        setTextCursor(cursor);
        return true;
    }
    cursor.insertText(QLatin1Char('\n') + m.captured(1) + QStringLiteral("[ ] "));
    setTextCursor(cursor);
    ensureCursorVisible();
    return true;
}

// ---- tables

bool MarkdownEditor::tableLineRange(int line, int *first, int *last) const
{
    const QTextBlock block = document()->findBlockByNumber(line);
    if (!block.isValid() || !mdtable::isTableRow(block.text()))
        return false;
    QTextBlock top = block;
    while (top.previous().isValid() && mdtable::isTableRow(top.previous().text()))
        top = top.previous();
    QTextBlock bottom = block;
    while (bottom.next().isValid() && mdtable::isTableRow(bottom.next().text()))
        bottom = bottom.next();
    if (first)
        *first = top.blockNumber();
    if (last)
        *last = bottom.blockNumber();
    return true;
}

void MarkdownEditor::reflowTable(int first, int last, int caretLine, int caretCell)
{
    QTextDocument *doc = document();
    const QTextBlock firstBlock = doc->findBlockByNumber(first);
    const QTextBlock lastBlock = doc->findBlockByNumber(last);
    if (!firstBlock.isValid() || !lastBlock.isValid())
        return;
    QStringList lines;
    for (QTextBlock b = firstBlock; b.isValid(); b = b.next()) {
        lines << b.text();
        if (b == lastBlock)
            break;
    }
    const QString normalised = mdtable::align(lines).join(QLatin1Char('\n'));
    QTextCursor cursor(doc);
    cursor.setPosition(firstBlock.position());
    cursor.setPosition(lastBlock.position() + lastBlock.length() - 1, QTextCursor::KeepAnchor);
    if (cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n')) != normalised)
        cursor.insertText(normalised);
    const QTextBlock caretBlock = doc->findBlockByNumber(caretLine);
    if (caretBlock.isValid()) {
        const QString text = caretBlock.text();
        const int column = mdtable::cellStart(text, caretCell);
        QTextCursor caret(doc);
        caret.setPosition(caretBlock.position() + qMin(column, int(text.size())));
        setTextCursor(caret);
    }
}

bool MarkdownEditor::tableEnter()
{
    const QTextCursor cursor = textCursor();
    const int line = cursor.blockNumber();
    int first = 0;
    int last = 0;
    if (!tableLineRange(line, &first, &last))
        return false;
    const QString row = cursor.block().text();
    if (isDelimiterRow(row))
        return false;
    const QStringList cells = mdtable::splitCells(row);
    bool allEmpty = !cells.isEmpty();
    for (const QString &cell : cells)
        allEmpty = allEmpty && cell.isEmpty();
    QTextDocument *doc = document();
    if (allEmpty && first < line) {
        const QTextBlock block = cursor.block();
        QTextCursor remove(doc);
        remove.setPosition(block.position() - 1);
        remove.setPosition(block.position() + block.length() - 1, QTextCursor::KeepAnchor);
        remove.removeSelectedText();
        int before = line - 1;
        int tFirst = 0;
        int tLast = 0;
        QTextCursor caret(doc);
        if (tableLineRange(before, &tFirst, &tLast)) {
            const QTextBlock end = doc->findBlockByNumber(tLast);
            caret.setPosition(end.position() + end.length() - 1);
        } else {
            caret.movePosition(QTextCursor::End);
        }
        caret.insertText(QStringLiteral("\n"));
        setTextCursor(caret);
        return true;
    }
    const int headerCells = cellCount(doc->findBlockByNumber(first).text());
    const int rowCells = int(cells.size());
    reflowTable(first, last, line, 0);
    // On the header the new row goes below the delimiter row: a row between them would end
    // the table.
    int after = line;
    if (line == first && line < last && isDelimiterRow(doc->findBlockByNumber(line + 1).text()))
        after = line + 1;
    QTextCursor insert(doc);
    const QTextBlock current = doc->findBlockByNumber(after);
    insert.setPosition(current.position() + current.length() - 1);
    insert.insertText(QLatin1Char('\n') + mdtable::emptyRow(qMax(headerCells, rowCells)));
    if (tableLineRange(after + 1, &first, &last))
        reflowTable(first, last, after + 1, 0);
    return true;
}

bool MarkdownEditor::tableTab(bool forward)
{
    const QTextCursor cursor = textCursor();
    const int b = cursor.blockNumber();
    int first = 0;
    int last = 0;
    if (!tableLineRange(b, &first, &last))
        return false;
    QTextDocument *doc = document();
    const QString row = cursor.block().text();
    const int c = cellCount(row);
    const int f = mdtable::columnAt(row, cursor.positionInBlock());
    int targetLine = b;
    int targetCell = 0;
    if (forward) {
        if (f + 1 < c) {
            targetCell = f + 1;
        } else if (b == last) {
            const int m = cellCount(doc->findBlockByNumber(first).text());
            reflowTable(first, last, b, f);
            QTextCursor insert(doc);
            const QTextBlock end = doc->findBlockByNumber(last);
            insert.setPosition(end.position() + end.length() - 1);
            insert.insertText(QLatin1Char('\n') + mdtable::emptyRow(qMax(c, m)));
            if (tableLineRange(last + 1, &first, &last))
                reflowTable(first, last, last, 0);
            return true;
        } else {
            targetLine = b + 1;
            if (isDelimiterRow(doc->findBlockByNumber(targetLine).text()) && targetLine < last)
                ++targetLine;
        }
    } else {
        if (f >= 1) {
            targetCell = f - 1;
        } else if (b > first) {
            targetLine = b - 1;
            if (isDelimiterRow(doc->findBlockByNumber(targetLine).text()) && targetLine != first)
                --targetLine;
            const int cells = cellCount(doc->findBlockByNumber(targetLine).text());
            targetCell = cells < 2 ? 0 : cells - 1;
        }
    }
    reflowTable(first, last, targetLine, targetCell);
    return true;
}

bool MarkdownEditor::reflowTableAtCaret()
{
    const QTextCursor cursor = textCursor();
    int first = 0;
    int last = 0;
    if (!tableLineRange(cursor.blockNumber(), &first, &last))
        return false;
    const int cell = mdtable::columnAt(cursor.block().text(), cursor.positionInBlock());
    reflowTable(first, last, cursor.blockNumber(), cell);
    setFocus();
    return true;
}
