// Lists, tasks and block toggles of the formatted editor, and the window's line commands on
// its blocks.

#include "editors/markdown/formatted/wysiwygeditor.h"
#include "editors/markdown/richtext/mdproperty.h"

#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>

#include <algorithm>

namespace {

int levelOf(const QTextList *list)
{
    return list ? std::max(list->format().indent(), 1) : 0;
}

bool isBullet(const QTextList *list)
{
    return list && list->format().style() == QTextListFormat::ListDisc;
}

bool isNumbered(const QTextList *list)
{
    return list && list->format().style() == QTextListFormat::ListDecimal;
}

// A block's text with its inline formatting, as runs: inserting a whole-block fragment would
// bring a block of its own along.
struct Run
{
    QString text;
    QTextCharFormat format;
};

QList<Run> contentOf(const QTextBlock &block)
{
    QList<Run> runs;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        runs.append({it.fragment().text(), it.fragment().charFormat()});
    return runs;
}

void insertRuns(QTextCursor &cursor, const QList<Run> &runs)
{
    for (const Run &run : runs)
        cursor.insertText(run.text, run.format);
}

bool inTable(const QTextBlock &block)
{
    return block.isValid() && QTextCursor(block).currentTable();
}

} // namespace

void WysiwygEditor::removeFromList(QTextCursor &cursor)
{
    QTextBlock block = cursor.block();
    QTextList *list = block.textList();
    if (!list)
        return;
    list->remove(block);
    QTextBlockFormat format = cursor.blockFormat();
    format.setIndent(0);
    format.setObjectIndex(-1);
    format.setMarker(QTextBlockFormat::MarkerType::NoMarker);
    // What tied the block to its item must go too, or the writer keeps it inside the list.
    format.clearProperty(wysiwyg::NoBlankBefore);
    format.clearProperty(wysiwyg::ListDepth);
    format.clearProperty(wysiwyg::ItemLeadBlock);
    format.clearProperty(wysiwyg::QuoteInItem);
    cursor.setBlockFormat(format);
}

bool WysiwygEditor::indentListItems(bool deeper)
{
    if (isReadOnly())
        return false;
    const QTextCursor selection = textCursor();
    QTextDocument *doc = document();
    QList<int> positions;
    const QTextBlock last = doc->findBlock(selection.selectionEnd());
    for (QTextBlock block = doc->findBlock(selection.selectionStart()); block.isValid();
         block = block.next()) {
        if (block.textList())
            positions.append(block.position());
        if (block == last)
            break;
    }
    if (positions.isEmpty())
        return false;
    QTextCursor edit(doc);
    edit.beginEditBlock();
    int count = 0;
    for (int position : std::as_const(positions)) {
        QTextBlock block = doc->findBlock(position);
        QTextList *list = block.textList();
        if (!list)
            continue;
        const int g = list->format().indent();
        if (deeper) {
            const QTextBlock above = block.previous();
            if (!above.textList() || levelOf(above.textList()) < std::max(g, 1))
                continue;
        }
        const int n = (g < 2 ? 0 : g - 1) + (deeper ? 2 : 0);
        QTextCursor cursor(block);
        if (n == 0) {
            removeFromList(cursor);
            restyleBlock(cursor.block());
            ++count;
            continue;
        }
        bool placed = false;
        for (QTextBlock up = block.previous(); up.isValid() && up.textList(); up = up.previous()) {
            QTextList *candidate = up.textList();
            const int m = levelOf(candidate);
            if (m < n)
                break;
            if (m == n) {
                if (candidate->format().style() == list->format().style()) {
                    list->remove(block);
                    candidate->add(block);
                    placed = true;
                    ++count;
                }
                break;
            }
        }
        if (!placed) {
            QTextListFormat format = list->format();
            format.setIndent(n);
            format.clearProperty(wysiwyg::ListIndent);
            format.clearProperty(wysiwyg::ListIndentText);
            list->remove(block);
            cursor.createList(format);
            ++count;
        }
        restyleBlock(doc->findBlock(position));
    }
    edit.endEditBlock();
    if (count > 0)
        syncTypingFormat(textCursor().block());
    else
        emit gestureRefused(tr("O primeiro item de um nível não pode virar sub-item: não há item "
                               "acima para recebê-lo."));
    return true;
}

void WysiwygEditor::makeBulletList()
{
    QTextCursor cursor = textCursor();
    if (isReadOnly() || isBullet(cursor.currentList()))
        return;
    QTextListFormat format;
    format.setStyle(QTextListFormat::ListDisc);
    format.setIndent(cursor.currentList() ? levelOf(cursor.currentList()) : 1);
    cursor.beginEditBlock();
    cursor.createList(format);
    restyleBlock(cursor.block());
    cursor.endEditBlock();
    syncTypingFormat(textCursor().block());
}

void WysiwygEditor::makeNumberedList()
{
    QTextCursor cursor = textCursor();
    if (isReadOnly() || isNumbered(cursor.currentList()))
        return;
    QTextListFormat format;
    format.setStyle(QTextListFormat::ListDecimal);
    format.setNumberSuffix(QStringLiteral("."));
    format.setIndent(cursor.currentList() ? levelOf(cursor.currentList()) : 1);
    cursor.beginEditBlock();
    cursor.createList(format);
    restyleBlock(cursor.block());
    cursor.endEditBlock();
    syncTypingFormat(textCursor().block());
}

void WysiwygEditor::makeQuote()
{
    QTextCursor cursor = textCursor();
    if (isReadOnly() || quoteLevelOf(cursor.block()) > 0)
        return;
    QTextBlockFormat format = cursor.blockFormat();
    format.setProperty(QTextFormat::BlockQuoteLevel, 1);
    cursor.beginEditBlock();
    cursor.setBlockFormat(format);
    restyleBlock(cursor.block());
    cursor.endEditBlock();
    syncTypingFormat(textCursor().block());
}

void WysiwygEditor::toggleBulletList()
{
    QTextCursor cursor = textCursor();
    if (isReadOnly())
        return;
    if (!isBullet(cursor.currentList())) {
        makeBulletList();
        return;
    }
    cursor.beginEditBlock();
    removeFromList(cursor);
    restyleBlock(cursor.block());
    cursor.endEditBlock();
    syncTypingFormat(textCursor().block());
}

void WysiwygEditor::toggleNumberedList()
{
    QTextCursor cursor = textCursor();
    if (isReadOnly())
        return;
    if (!isNumbered(cursor.currentList())) {
        makeNumberedList();
        return;
    }
    cursor.beginEditBlock();
    removeFromList(cursor);
    restyleBlock(cursor.block());
    cursor.endEditBlock();
    syncTypingFormat(textCursor().block());
}

void WysiwygEditor::toggleQuote()
{
    QTextCursor cursor = textCursor();
    if (isReadOnly())
        return;
    if (quoteLevelOf(cursor.block()) <= 0) {
        makeQuote();
        return;
    }
    QTextBlockFormat format = cursor.blockFormat();
    format.clearProperty(QTextFormat::BlockQuoteLevel);
    cursor.beginEditBlock();
    cursor.setBlockFormat(format);
    restyleBlock(cursor.block());
    cursor.endEditBlock();
    syncTypingFormat(textCursor().block());
}

void WysiwygEditor::toggleCodeBlock()
{
    QTextCursor cursor = textCursor();
    if (isReadOnly())
        return;
    QTextBlockFormat format = cursor.blockFormat();
    if (format.hasProperty(QTextFormat::BlockCodeFence)) {
        format.clearProperty(QTextFormat::BlockCodeFence);
        format.clearProperty(QTextFormat::BlockCodeLanguage);
    } else {
        format.setProperty(QTextFormat::BlockCodeFence, QStringLiteral("`"));
    }
    cursor.beginEditBlock();
    cursor.setBlockFormat(format);
    restyleBlock(cursor.block());
    cursor.endEditBlock();
    syncTypingFormat(textCursor().block());
}

void WysiwygEditor::toggleTask()
{
    QTextCursor cursor = textCursor();
    if (isReadOnly())
        return;
    QTextBlockFormat format = cursor.blockFormat();
    cursor.beginEditBlock();
    if (format.marker() != QTextBlockFormat::MarkerType::NoMarker) {
        format.setMarker(QTextBlockFormat::MarkerType::NoMarker);
        cursor.setBlockFormat(format);
    } else {
        if (!cursor.currentList()) {
            QTextListFormat list;
            list.setStyle(QTextListFormat::ListDisc);
            list.setIndent(1);
            cursor.createList(list);
        }
        format = cursor.blockFormat();
        format.setMarker(QTextBlockFormat::MarkerType::Unchecked);
        cursor.setBlockFormat(format);
    }
    cursor.endEditBlock();
}

// ---- line commands

void WysiwygEditor::moveLine(bool up)
{
    if (isReadOnly() || m_blockBeingEdited >= 0)
        return;
    const QTextCursor caret = textCursor();
    const QTextBlock b = caret.block();
    const QTextBlock t = up ? b.previous() : b.next();
    if (!t.isValid() || caret.currentTable() || inTable(t)) {
        emit gestureRefused(up ? tr("Não há linha acima para trocar.")
                               : tr("Não há linha abaixo para trocar."));
        return;
    }
    if (isGeneratedBlock(b) || isGeneratedBlock(t)) {
        emit gestureRefused(tr("Conteúdo gerado não se move por linha."));
        return;
    }
    const int bNumber = b.blockNumber();
    const int tNumber = t.blockNumber();
    const int column = caret.positionInBlock();
    const QList<Run> bContent = contentOf(b);
    const QList<Run> tContent = contentOf(t);
    const QTextBlockFormat bFormat = b.blockFormat();
    const QTextBlockFormat tFormat = t.blockFormat();
    const QTextCharFormat bChar = b.charFormat();
    const QTextCharFormat tChar = t.charFormat();
    QTextList *bList = b.textList();
    QTextList *tList = t.textList();

    auto fill = [this](int number,
                       const QTextBlockFormat &format,
                       const QTextCharFormat &charFormat,
                       QTextList *list,
                       const QList<Run> &content) {
        QTextBlock block = document()->findBlockByNumber(number);
        QTextCursor cursor(block);
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        if (QTextList *old = block.textList())
            old->remove(block);
        QTextBlockFormat look = format;
        look.setObjectIndex(-1);
        cursor.setBlockFormat(look);
        cursor.setBlockCharFormat(charFormat);
        if (list)
            list->add(cursor.block());
        insertRuns(cursor, content);
        restyleBlock(document()->findBlockByNumber(number));
    };
    QTextCursor edit(document());
    edit.beginEditBlock();
    fill(bNumber, tFormat, tChar, tList, tContent);
    fill(tNumber, bFormat, bChar, bList, bContent);
    edit.endEditBlock();
    const QTextBlock target = document()->findBlockByNumber(tNumber);
    QTextCursor cursor(target);
    cursor.setPosition(target.position() + std::min(column, target.length() - 1));
    setTextCursor(cursor);
}

void WysiwygEditor::duplicateLine()
{
    if (isReadOnly() || m_blockBeingEdited >= 0)
        return;
    const QTextBlock b = textCursor().block();
    if (isGeneratedBlock(b)) {
        emit gestureRefused(tr("Conteúdo gerado não se duplica por linha."));
        return;
    }
    const QList<Run> content = contentOf(b);
    QTextCursor cursor(b);
    cursor.movePosition(QTextCursor::EndOfBlock);
    cursor.beginEditBlock();
    cursor.insertBlock(b.blockFormat(), b.charFormat());
    insertRuns(cursor, content);
    restyleBlock(cursor.block());
    cursor.endEditBlock();
    setTextCursor(cursor);
}

void WysiwygEditor::deleteLine()
{
    if (isReadOnly() || m_blockBeingEdited >= 0)
        return;
    const QTextBlock b = textCursor().block();
    if (isGeneratedBlock(b)) {
        emit gestureRefused(tr("Conteúdo gerado não se apaga por linha."));
        return;
    }
    QTextCursor cursor(b);
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    if (!cursor.atEnd() && !isGeneratedBlock(cursor.block().next()))
        cursor.deleteChar();
    else if (!cursor.atStart())
        cursor.deletePreviousChar();
    cursor.endEditBlock();
    setTextCursor(cursor);
}
