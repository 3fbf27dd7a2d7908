// The formatted editor as a text surface, an edit and find target and an AI edit target.
#include "editors/markdown/formatted/wysiwygeditor.h"

#include "editors/markdown/find/docfind.h"
#include "editors/markdown/model/documentfill.h"
#include "editors/markdown/richtext/mdproperty.h"
#include "editors/markdown/richtext/writestate.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>

#include <algorithm>

namespace {

QString generatedSource(const QTextBlock &block)
{
    return block.blockFormat().stringProperty(wysiwyg::RawBlockSource);
}

int unitNumber(const QTextBlock &block)
{
    return block.blockFormat().intProperty(wysiwyg::RawBlockId);
}

bool sameUnit(const QTextBlock &a, const QTextBlock &b)
{
    return a.isValid() && b.isValid() && generatedSource(a) == generatedSource(b)
           && unitNumber(a) == unitNumber(b);
}

} // namespace

// ---- TextSurface

void WysiwygEditor::caretPosition(int *line, int *column) const
{
    const QTextCursor cursor = textCursor();
    if (line)
        *line = cursor.blockNumber();
    if (column)
        *column = cursor.positionInBlock();
}

int WysiwygEditor::lineCount() const
{
    return document()->blockCount();
}

void WysiwygEditor::goToLine(int line)
{
    const QTextBlock block = document()->findBlockByNumber(std::max(0, line));
    if (!block.isValid())
        return;
    revealBlock(block);
    setTextCursor(QTextCursor(block));
    ensureCursorVisible();
    setFocus();
}

bool WysiwygEditor::hasSelection() const
{
    return textCursor().hasSelection();
}

void WysiwygEditor::selectionStats(int *characters, int *lines) const
{
    const QString selected = docfind::selectedText(textCursor());
    if (characters)
        *characters = int(selected.size());
    if (lines)
        *lines = selected.isEmpty() ? 0 : int(selected.count(QLatin1Char('\n'))) + 1;
}

QStringConverter::Encoding WysiwygEditor::encoding() const
{
    return m_sourceSurface ? m_sourceSurface->encoding() : QStringConverter::Utf8;
}

bool WysiwygEditor::hasBom() const
{
    return m_sourceSurface && m_sourceSurface->hasBom();
}

bool WysiwygEditor::reloadWithEncoding(QStringConverter::Encoding encoding)
{
    return m_sourceSurface && m_sourceSurface->reloadWithEncoding(encoding);
}

bool WysiwygEditor::isModified() const
{
    return document()->isModified() || (m_sourceSurface && m_sourceSurface->isModified());
}

void WysiwygEditor::setEncoding(QStringConverter::Encoding encoding)
{
    if (m_sourceSurface)
        m_sourceSurface->setEncoding(encoding);
}

void WysiwygEditor::setBom(bool bom)
{
    if (m_sourceSurface)
        m_sourceSurface->setBom(bom);
}

int WysiwygEditor::lineEnding() const
{
    return m_sourceSurface ? m_sourceSurface->lineEnding() : 1;
}

void WysiwygEditor::setLineEnding(int code)
{
    if (m_sourceSurface)
        m_sourceSurface->setLineEnding(code);
}

QString WysiwygEditor::languageName() const
{
    return QStringLiteral("Markdown");
}

bool WysiwygEditor::canSetLanguage() const
{
    return false;
}

void WysiwygEditor::setLanguage(const QString &key)
{
    Q_UNUSED(key);
}

// ---- IEditTarget and ITextTarget

void WysiwygEditor::undo()
{
    QTextEdit::undo();
}

void WysiwygEditor::redo()
{
    QTextEdit::redo();
}

void WysiwygEditor::cut()
{
    if (!selectionTouchesGenerated(textCursor()))
        QTextEdit::cut();
}

void WysiwygEditor::copy()
{
    QTextEdit::copy();
}

void WysiwygEditor::paste()
{
    if (!selectionTouchesGenerated(textCursor()))
        QTextEdit::paste();
}

bool WysiwygEditor::isReadOnly() const
{
    return QTextEdit::isReadOnly();
}

bool WysiwygEditor::findNext(const QString &text,
                             bool regex,
                             bool caseSensitive,
                             bool wholeWord,
                             bool forward,
                             bool fromSelectionStart,
                             bool wrap)
{
    const QTextCursor hit = docfind::findNext(document(),
                                              textCursor(),
                                              text,
                                              regex,
                                              caseSensitive,
                                              wholeWord,
                                              forward,
                                              fromSelectionStart,
                                              wrap);
    if (hit.isNull())
        return false;
    revealBlock(hit.block());
    setTextCursor(hit);
    ensureCursorVisible();
    return true;
}

void WysiwygEditor::replaceCurrent(const QString &replacement)
{
    QTextCursor cursor = textCursor();
    if (!cursor.hasSelection() || QTextEdit::isReadOnly() || selectionTouchesGenerated(cursor))
        return;
    const int start = cursor.selectionStart();
    cursor.insertText(replacement);
    cursor.setPosition(start);
    cursor.setPosition(start + int(replacement.size()), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
}

void WysiwygEditor::replaceAll(
    const QString &text, bool regex, bool caseSensitive, bool wholeWord, const QString &replacement)
{
    if (QTextEdit::isReadOnly())
        return;
    const int matches
        = int(docfind::findAll(document(), text, regex, caseSensitive, wholeWord).size());
    const int replaced = docfind::replaceAll(
        document(), text, regex, caseSensitive, wholeWord, replacement, skipGenerated());
    if (matches - replaced >= 1)
        emit generatedSkipped(matches - replaced);
}

FindPosition WysiwygEditor::matchPosition(
    const QString &text, bool regex, bool caseSensitive, bool wholeWord, int limit)
{
    return docfind::matchPosition(
        document(), textCursor(), text, regex, caseSensitive, wholeWord, limit);
}

QString WysiwygEditor::findSeed() const
{
    return docfind::selectedText(textCursor());
}

QList<FindHit>
WysiwygEditor::findAll(const QString &text, bool regex, bool caseSensitive, bool wholeWord)
{
    return docfind::findHits(document(), text, regex, caseSensitive, wholeWord);
}

void WysiwygEditor::replaceInSelection(
    const QString &text, bool regex, bool caseSensitive, bool wholeWord, const QString &replacement)
{
    if (QTextEdit::isReadOnly())
        return;
    const QTextCursor selection = textCursor();
    int counted = 0;
    for (const QTextCursor &hit :
         docfind::findAll(document(), text, regex, caseSensitive, wholeWord)) {
        if (hit.selectionStart() >= selection.selectionStart()
            && hit.selectionStart() < selection.selectionEnd())
            ++counted;
    }
    const int replaced = docfind::replaceInSelection(
        document(), selection, text, regex, caseSensitive, wholeWord, replacement, skipGenerated());
    if (counted - replaced > 0)
        emit generatedSkipped(counted - replaced);
}

int WysiwygEditor::addMarks(const QString &text,
                            bool regex,
                            bool caseSensitive,
                            bool wholeWord,
                            const QColor &colour,
                            QList<QTextEdit::ExtraSelection> *list,
                            int limit)
{
    const QList<QTextCursor> hits
        = docfind::findAll(document(), text, regex, caseSensitive, wholeWord, limit);
    QTextCharFormat format;
    format.setBackground(colour);
    for (const QTextCursor &hit : hits) {
        if (!hit.hasSelection())
            continue;
        QTextEdit::ExtraSelection selection;
        selection.cursor = hit;
        selection.format = format;
        list->append(selection);
    }
    refreshExtraSelections();
    return int(hits.size());
}

int WysiwygEditor::markAll(const QString &text, bool regex, bool caseSensitive, bool wholeWord)
{
    return addMarks(text, regex, caseSensitive, wholeWord, QColor(211, 47, 47, 90), &m_marks, 0);
}

void WysiwygEditor::clearMarks()
{
    m_marks.clear();
    refreshExtraSelections();
}

int WysiwygEditor::highlightMatches(const QString &text,
                                    bool regex,
                                    bool caseSensitive,
                                    bool wholeWord)
{
    return addMarks(
        text, regex, caseSensitive, wholeWord, QColor(229, 168, 0, 90), &m_secondMarks, 10000);
}

void WysiwygEditor::clearHighlights()
{
    m_secondMarks.clear();
    refreshExtraSelections();
}

void WysiwygEditor::refreshExtraSelections()
{
    setExtraSelections(m_baseSelections + m_marks + m_secondMarks);
}

void WysiwygEditor::selectRange(int startLine, int startColumn, int endLine, int endColumn)
{
    const QTextCursor cursor
        = docfind::rangeCursor(document(), startLine, startColumn, endLine, endColumn);
    if (cursor.isNull())
        return;
    revealBlock(cursor.block());
    revealBlock(document()->findBlock(cursor.anchor()));
    setTextCursor(cursor);
    ensureCursorVisible();
    setFocus();
}

// ---- IAiEditTarget

QString WysiwygEditor::selectedText() const
{
    return markdownOfSelection();
}

void WysiwygEditor::selectionRange(int *startLine,
                                   int *startColumn,
                                   int *endLine,
                                   int *endColumn) const
{
    docfind::selectionRange(textCursor(), startLine, startColumn, endLine, endColumn);
}

void WysiwygEditor::cursorPosition(int *line, int *column) const
{
    caretPosition(line, column);
}

QString WysiwygEditor::lineText(int line) const
{
    const QTextBlock block = document()->findBlockByNumber(line);
    if (line < 0 || !block.isValid())
        return {};
    return block.text() + QLatin1Char('\n');
}

QString WysiwygEditor::text() const
{
    return markdown();
}

void WysiwygEditor::replaceSelection(const QString &text)
{
    QTextCursor cursor = textCursor();
    if (!selectionTouchesGenerated(cursor)) {
        insertMarkdown(text);
        return;
    }
    if (!cursor.hasSelection() || !selectionCoversWholeGenerated(cursor))
        return;
    cursor.beginEditBlock();
    removeSelectionClearingGenerated(cursor);
    setTextCursor(cursor);
    insertMarkdown(text);
    cursor.endEditBlock();
    expandGeneratedForEditing(document());
}

void WysiwygEditor::focusEditor()
{
    setFocus();
}

bool WysiwygEditor::undoLastEdit()
{
    if (!document()->isUndoAvailable())
        return false;
    QTextEdit::undo();
    return true;
}

// ---- generated content and Markdown of the selection

bool WysiwygEditor::selectionTouchesGenerated(const QTextCursor &cursor) const
{
    const QTextDocument *doc = cursor.document();
    if (!doc)
        return false;
    const int from = std::min(cursor.anchor(), cursor.position());
    const int to = std::max(cursor.anchor(), cursor.position());
    for (QTextBlock block = doc->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        if (!generatedSource(block).isEmpty())
            return true;
    }
    return false;
}

bool WysiwygEditor::selectionCoversWholeGenerated(const QTextCursor &cursor) const
{
    const QTextDocument *doc = cursor.document();
    if (!doc || !cursor.hasSelection())
        return false;
    const int from = cursor.selectionStart();
    const int to = cursor.selectionEnd();
    for (QTextBlock block = doc->findBlock(from); block.isValid() && block.position() <= to;
         block = block.next()) {
        if (generatedSource(block).isEmpty())
            continue;
        QTextBlock first = block;
        while (sameUnit(first.previous(), block))
            first = first.previous();
        QTextBlock last = block;
        while (sameUnit(last.next(), block))
            last = last.next();
        if (first.position() < from || last.position() + last.length() - 1 > to)
            return false;
    }
    return true;
}

std::function<bool(const QTextCursor &)> WysiwygEditor::skipGenerated() const
{
    return [](const QTextCursor &hit) {
        const QTextDocument *doc = hit.document();
        if (!doc)
            return false;
        for (QTextBlock block = doc->findBlock(hit.selectionStart());
             block.isValid() && block.position() <= hit.selectionEnd();
             block = block.next()) {
            if (!generatedSource(block).isEmpty())
                return true;
        }
        return false;
    };
}

QString WysiwygEditor::markdownOfSelection() const
{
    const QTextCursor cursor = textCursor();
    if (!cursor.hasSelection())
        return {};
    QTextDocument scratch;
    QTextCursor into(&scratch);
    into.insertFragment(cursor.selection());
    return wysiwyg::toMarkdown(&scratch).trimmed();
}

void WysiwygEditor::insertMarkdown(const QString &markdown)
{
    QTextDocument scratch;
    QTextCharFormat base;
    base.setForeground(QBrush(m_colors.text));
    wysiwyg::fillDocument(markdown, &scratch, base);
    applyCalloutTitles(&scratch);
    QTextCursor all(&scratch);
    all.select(QTextCursor::Document);
    QTextCursor cursor = textCursor();
    cursor.beginEditBlock();
    const int start = cursor.selectionStart();
    // Front matter is kept aside by the conversion; pasted in, it stays text.
    const QString frontMatter = scratch.property(wysiwyg::kFrontMatterProperty).toString();
    if (!frontMatter.isEmpty()) {
        cursor.removeSelectedText();
        cursor.insertText(frontMatter + QLatin1Char('\n'));
    }
    const bool emptyBlock = !cursor.hasSelection() && cursor.block().text().isEmpty();
    cursor.insertFragment(all.selection());
    if (emptyBlock) {
        // An empty paragraph becomes what the inserted Markdown begins with (a heading, a
        // callout line, a list item).
        const QTextBlock first = scratch.firstBlock();
        QTextCursor head(document());
        head.setPosition(start);
        const QTextBlock next = head.block().next();
        if (head.block().text().isEmpty() && next.isValid() && next.textList()
            && next.position() < cursor.position() && !QTextCursor(next).currentTable()) {
            // The insertion opened a block of its own (a list item): the empty one goes.
            head.setBlockFormat(next.blockFormat());
            head.setBlockCharFormat(next.charFormat());
            head.deleteChar();
        } else {
            QTextBlockFormat format = first.blockFormat();
            format.setObjectIndex(-1);
            head.mergeBlockFormat(format);
            head.mergeBlockCharFormat(first.charFormat());
            if (const QTextList *list = first.textList(); list && !head.currentList())
                head.createList(list->format());
        }
    }
    restyleRange(start, cursor.position());
    cursor.endEditBlock();
    setTextCursor(cursor);
}
