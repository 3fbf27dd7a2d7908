#include "editors/markdown/find/docfind.h"

#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>

namespace docfind {

namespace {

struct Pattern
{
    QString text;
    bool regex = false;
    QRegularExpression expression;
    bool valid = true;

    Pattern(const QString &t, bool isRegex, bool caseSensitive)
        : text(t)
        , regex(isRegex)
    {
        if (regex) {
            expression
                = QRegularExpression(text,
                                     caseSensitive ? QRegularExpression::NoPatternOption
                                                   : QRegularExpression::CaseInsensitiveOption);
            valid = expression.isValid();
        }
    }
    bool usable() const { return !text.isEmpty() && valid; }
};

QTextDocument::FindFlags flagsFor(bool caseSensitive, bool wholeWords, bool backward = false)
{
    QTextDocument::FindFlags flags;
    if (caseSensitive)
        flags |= QTextDocument::FindCaseSensitively;
    if (wholeWords)
        flags |= QTextDocument::FindWholeWords;
    if (backward)
        flags |= QTextDocument::FindBackward;
    return flags;
}

QTextCursor
search(QTextDocument *document, const Pattern &p, int from, QTextDocument::FindFlags flags)
{
    return p.regex ? document->find(p.expression, from, flags)
                   : document->find(p.text, from, flags);
}

int replaceRange(QTextDocument *document,
                 const Pattern &p,
                 bool caseSensitive,
                 bool wholeWords,
                 const QString &replacement,
                 const SkipTest &skip,
                 int start,
                 int end)
{
    int count = 0;
    QTextCursor edit(document);
    edit.beginEditBlock();
    int pos = start;
    for (;;) {
        const QTextCursor found = search(document, p, pos, flagsFor(caseSensitive, wholeWords));
        if (found.isNull())
            break;
        const int matchStart = found.selectionStart();
        const int matchLength = found.selectionEnd() - matchStart;
        if (end >= 0 && matchStart >= end)
            break;
        if (skip && skip(found)) {
            pos = matchStart + qMax(1, matchLength);
            continue;
        }
        QTextCursor c = found;
        c.insertText(replacement);
        ++count;
        if (end >= 0)
            end += int(replacement.size()) - matchLength;
        pos = matchStart + int(replacement.size()) + (matchLength == 0 ? 1 : 0);
        if (pos > document->characterCount())
            break;
    }
    edit.endEditBlock();
    return count;
}

} // namespace

QTextCursor findNext(QTextDocument *document,
                     const QTextCursor &cursor,
                     const QString &text,
                     bool regex,
                     bool caseSensitive,
                     bool wholeWords,
                     bool forward,
                     bool fromSelectionStart,
                     bool wrap)
{
    if (!document)
        return {};
    const Pattern p(text, regex, caseSensitive);
    if (!p.usable())
        return {};
    const int start = fromSelectionStart ? cursor.selectionStart() : cursor.selectionEnd();
    const QTextDocument::FindFlags flags = flagsFor(caseSensitive, wholeWords, !forward);
    QTextCursor found = search(document, p, start, flags);
    if (found.isNull() && wrap)
        found = search(document, p, forward ? 0 : document->characterCount() - 1, flags);
    return found;
}

QList<QTextCursor> findAll(QTextDocument *document,
                           const QString &text,
                           bool regex,
                           bool caseSensitive,
                           bool wholeWords,
                           int limit)
{
    QList<QTextCursor> out;
    if (!document)
        return out;
    const Pattern p(text, regex, caseSensitive);
    if (!p.usable())
        return out;
    int pos = 0;
    while (limit < 1 || out.size() < limit) {
        const QTextCursor found = search(document, p, pos, flagsFor(caseSensitive, wholeWords));
        if (found.isNull())
            break;
        out.append(found);
        pos = found.selectionEnd() > found.selectionStart() ? found.selectionEnd()
                                                            : found.selectionStart() + 1;
        if (pos >= document->characterCount())
            break;
    }
    return out;
}

QList<FindHit> findHits(
    QTextDocument *document, const QString &text, bool regex, bool caseSensitive, bool wholeWords)
{
    QList<FindHit> hits;
    for (const QTextCursor &c : findAll(document, text, regex, caseSensitive, wholeWords)) {
        const QTextBlock startBlock = document->findBlock(c.selectionStart());
        const QTextBlock endBlock = document->findBlock(c.selectionEnd());
        FindHit hit;
        hit.startLine = startBlock.blockNumber();
        hit.startColumn = c.selectionStart() - startBlock.position();
        hit.endLine = endBlock.blockNumber();
        hit.endColumn = c.selectionEnd() - endBlock.position();
        hit.matchText = selectedText(c);
        hit.contextLine = startBlock.text();
        hits.append(hit);
    }
    return hits;
}

FindPosition matchPosition(QTextDocument *document,
                           const QTextCursor &cursor,
                           const QString &text,
                           bool regex,
                           bool caseSensitive,
                           bool wholeWords,
                           int limit)
{
    FindPosition result;
    const QList<QTextCursor> all
        = findAll(document, text, regex, caseSensitive, wholeWords, limit >= 1 ? limit + 1 : 0);
    result.count = int(all.size());
    for (int i = 0; i < all.size(); ++i) {
        if (all[i].selectionStart() == cursor.selectionStart()
            && all[i].selectionEnd() == cursor.selectionEnd()) {
            result.index = i + 1;
            break;
        }
    }
    return result;
}

int replaceAll(QTextDocument *document,
               const QString &text,
               bool regex,
               bool caseSensitive,
               bool wholeWords,
               const QString &replacement,
               const SkipTest &skip)
{
    if (!document)
        return 0;
    const Pattern p(text, regex, caseSensitive);
    if (!p.usable())
        return 0;
    return replaceRange(document, p, caseSensitive, wholeWords, replacement, skip, 0, -1);
}

int replaceInSelection(QTextDocument *document,
                       const QTextCursor &cursor,
                       const QString &text,
                       bool regex,
                       bool caseSensitive,
                       bool wholeWords,
                       const QString &replacement,
                       const SkipTest &skip)
{
    if (!document || cursor.selectionStart() >= cursor.selectionEnd())
        return 0;
    const Pattern p(text, regex, caseSensitive);
    if (!p.usable())
        return 0;
    return replaceRange(document,
                        p,
                        caseSensitive,
                        wholeWords,
                        replacement,
                        skip,
                        cursor.selectionStart(),
                        cursor.selectionEnd());
}

QTextCursor
rangeCursor(QTextDocument *document, int startLine, int startColumn, int endLine, int endColumn)
{
    if (!document)
        return {};
    const QTextBlock first = document->findBlockByNumber(startLine);
    const QTextBlock last = document->findBlockByNumber(endLine);
    if (!first.isValid() || !last.isValid())
        return {};
    QTextCursor c(document);
    c.setPosition(qBound(0, first.position() + startColumn, document->characterCount() - 1));
    c.setPosition(qBound(0, last.position() + endColumn, document->characterCount() - 1),
                  QTextCursor::KeepAnchor);
    return c;
}

QString selectedText(const QTextCursor &cursor)
{
    if (!cursor.hasSelection())
        return {};
    QString text = cursor.selectedText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

void selectionRange(
    const QTextCursor &cursor, int *startLine, int *startColumn, int *endLine, int *endColumn)
{
    if (!cursor.hasSelection() || !cursor.document()) {
        *startLine = -1;
        *startColumn = *endLine = *endColumn = 0;
        return;
    }
    const QTextBlock start = cursor.document()->findBlock(cursor.selectionStart());
    const QTextBlock end = cursor.document()->findBlock(cursor.selectionEnd());
    *startLine = start.blockNumber();
    *startColumn = cursor.selectionStart() - start.position();
    *endLine = end.blockNumber();
    *endColumn = cursor.selectionEnd() - end.position();
}

} // namespace docfind
