#include "editors/code/codeeditor.h"

#include "editors/code/codesearch.h"
#include "editors/code/minimap/minimap.h"
#include "editors/code/sci.h"
#include "editors/code/stickyscroll/stickyscroll.h"

namespace {

constexpr int kFindAllLimit = 10000;
constexpr int kHighlightLimit = 10000;
constexpr int kContextChars = 120;

} // namespace

void CodeEditor::rememberSearch(const QString &text, bool regex, bool caseSensitive, bool wholeWord)
{
    m_lastSearchPattern = text.toUtf8();
    m_lastSearchRegex = regex;
    m_lastSearchFlags = codesearch::flagsFor(regex, caseSensitive, wholeWord);
}

bool CodeEditor::findFirst(const QString &text,
                           bool regex,
                           bool caseSensitive,
                           bool wholeWord,
                           bool wrap,
                           bool forward,
                           int line,
                           int column)
{
    if (text.isEmpty())
        return false;
    rememberSearch(text, regex, caseSensitive, wholeWord);
    m_lastSearchForward = forward;
    m_lastSearchWrap = wrap;
    long start = 0;
    if (line < 0)
        start = forward ? sci::currentPos(this) : send(SCI_GETSELECTIONSTART);
    else
        start = positionAt(line, column);
    return findFrom(start, wrap);
}

bool CodeEditor::findFrom(qint64 start, bool wrap)
{
    const long length = sci::length(this);
    codesearch::Match match;
    const auto search = [&](long from, long to) {
        return codesearch::find(this, m_lastSearchPattern, m_lastSearchFlags, from, to, &match);
    };
    bool found = m_lastSearchForward ? search(long(start), length) : search(long(start), 0);
    if (!found && wrap)
        found = m_lastSearchForward ? search(0, length) : search(length, 0);
    if (!found)
        return false;
    setSelectionBytes(match.start, match.end);
    send(SCI_SCROLLCARET);
    return true;
}

bool CodeEditor::findNext(const QString &text,
                          bool regex,
                          bool caseSensitive,
                          bool wholeWord,
                          bool forward,
                          bool fromSelectionStart,
                          bool wrap)
{
    if (text.isEmpty())
        return false;
    if (!fromSelectionStart)
        return findFirst(text, regex, caseSensitive, wholeWord, wrap, forward, -1, 0);
    rememberSearch(text, regex, caseSensitive, wholeWord);
    m_lastSearchForward = forward;
    m_lastSearchWrap = wrap;
    return findFrom(send(SCI_GETSELECTIONSTART), wrap);
}

FindPosition CodeEditor::countMatches(
    const QString &text, bool regex, bool caseSensitive, bool wholeWord, int limit)
{
    FindPosition result;
    if (text.isEmpty())
        return result;
    const long s = send(SCI_GETSELECTIONSTART);
    const long e = send(SCI_GETSELECTIONEND);
    codesearch::forEachMatch(this,
                             text.toUtf8(),
                             codesearch::flagsFor(regex, caseSensitive, wholeWord),
                             0,
                             sci::length(this),
                             false,
                             [&](const codesearch::Match &m) {
                                 ++result.count;
                                 if (m.start == s && m.end == e)
                                     result.index = result.count;
                                 return limit <= 0 || result.count <= limit;
                             });
    return result;
}

FindPosition CodeEditor::matchPosition(
    const QString &text, bool regex, bool caseSensitive, bool wholeWord, int limit)
{
    return countMatches(text, regex, caseSensitive, wholeWord, limit);
}

QString CodeEditor::findSeed() const
{
    return hasSelection() ? selectedText() : QString();
}

QList<FindHit>
CodeEditor::findAll(const QString &text, bool regex, bool caseSensitive, bool wholeWord)
{
    QList<FindHit> hits;
    if (text.isEmpty())
        return hits;
    codesearch::forEachMatch(
        this,
        text.toUtf8(),
        codesearch::flagsFor(regex, caseSensitive, wholeWord),
        0,
        sci::length(this),
        false,
        [&](const codesearch::Match &m) {
            FindHit hit;
            const long startLine = send(SCI_LINEFROMPOSITION, m.start);
            const long endLine = send(SCI_LINEFROMPOSITION, m.end);
            const long lineStart = send(SCI_POSITIONFROMLINE, startLine);
            hit.startLine = int(startLine);
            hit.startColumn = int(send(SCI_COUNTCHARACTERS, lineStart, m.start));
            hit.endLine = int(endLine);
            hit.endColumn
                = int(send(SCI_COUNTCHARACTERS, send(SCI_POSITIONFROMLINE, endLine), m.end));
            hit.matchText = QString::fromUtf8(sci::textRange(this, m.start, m.end));

            const long lineEnd = send(SCI_GETLINEENDPOSITION, startLine);
            const QString before = QString::fromUtf8(sci::textRange(this, lineStart, m.start));
            const QString inside
                = QString::fromUtf8(sci::textRange(this, m.start, qMin(m.end, lineEnd)));
            const QString after = m.end < lineEnd
                                      ? QString::fromUtf8(sci::textRange(this, m.end, lineEnd))
                                      : QString();
            QString context;
            if (before.size() > kContextChars)
                context = QChar(0x2026) + before.right(kContextChars);
            else
                context = before;
            context += inside;
            if (after.size() > kContextChars)
                context += after.left(kContextChars) + QChar(0x2026);
            else
                context += after;
            hit.contextLine = context;
            hits.append(hit);
            return hits.size() < kFindAllLimit;
        });
    return hits;
}

int CodeEditor::markAllMatches(const QString &text,
                               bool regex,
                               bool caseSensitive,
                               bool wholeWord,
                               int indicator,
                               bool bookmarkLines,
                               int limit)
{
    if (text.isEmpty())
        return 0;
    int count = 0;
    const QByteArray pattern = text.toUtf8();
    const int flags = codesearch::flagsFor(regex, caseSensitive, wholeWord);
    const long length = sci::length(this);
    // Nobody listens to each mark as it is set: a notification per match costs more than the
    // search.
    const long eventMask = send(SCI_GETMODEVENTMASK);
    send(SCI_SETMODEVENTMASK, eventMask & ~long(SC_MOD_CHANGEINDICATOR | SC_MOD_CHANGEMARKER));
    send(SCI_SETINDICATORCURRENT, indicator);
    long lastLine = -1;
    codesearch::forEachMatch(
        this, pattern, flags, 0, length, false, [&](const codesearch::Match &m) {
            if (m.end > m.start)
                send(SCI_INDICATORFILLRANGE, m.start, m.end - m.start);
            if (bookmarkLines) {
                const long line = send(SCI_LINEFROMPOSITION, m.start);
                if (line != lastLine && !(send(SCI_MARKERGET, line) & (1 << BookmarkMarker)))
                    m_markAllBookmarkHandles.push_back(
                        int(send(SCI_MARKERADD, line, BookmarkMarker)));
                lastLine = line;
            }
            ++count;
            return limit <= 0 || count < limit;
        });
    send(SCI_SETMODEVENTMASK, eventMask);
    return count;
}

int CodeEditor::markAll(const QString &text, bool regex, bool caseSensitive, bool wholeWord)
{
    const int count
        = markAllMatches(text, regex, caseSensitive, wholeWord, MarkAllIndicator, true, 0);
    if (m_minimap)
        m_minimap->markDirty();
    return count;
}

void CodeEditor::clearMarks()
{
    for (int handle : m_markAllBookmarkHandles)
        send(SCI_MARKERDELETEHANDLE, handle);
    m_markAllBookmarkHandles.clear();
    send(SCI_SETINDICATORCURRENT, MarkAllIndicator);
    send(SCI_INDICATORCLEARRANGE, 0, sci::length(this));
    if (m_minimap)
        m_minimap->markDirty();
}

int CodeEditor::highlightMatches(const QString &text,
                                 bool regex,
                                 bool caseSensitive,
                                 bool wholeWord)
{
    const int count = markAllMatches(
        text, regex, caseSensitive, wholeWord, FindHighlightIndicator, false, kHighlightLimit);
    if (m_minimap)
        m_minimap->markDirty();
    return count;
}

void CodeEditor::clearHighlights()
{
    send(SCI_SETINDICATORCURRENT, FindHighlightIndicator);
    send(SCI_INDICATORCLEARRANGE, 0, sci::length(this));
    if (m_minimap)
        m_minimap->markDirty();
}

QList<int> CodeEditor::highlightedLines(int max) const
{
    QList<int> lines;
    const long length = sci::length(this);
    long pos = 0;
    while (pos < length && lines.size() < max) {
        const long end = send(SCI_INDICATOREND, FindHighlightIndicator, pos);
        if (send(SCI_INDICATORVALUEAT, FindHighlightIndicator, pos)) {
            const int line = int(send(SCI_LINEFROMPOSITION, pos));
            if (lines.isEmpty() || lines.last() != line)
                lines.append(line);
        }
        if (end <= pos)
            break;
        pos = end;
    }
    return lines;
}

void CodeEditor::clearMarkAllBookmarks()
{
    send(SCI_MARKERDELETEALL, BookmarkMarker);
    m_markAllBookmarkHandles.clear();
}

QPair<long, long> CodeEditor::replaceLoop(long start, long end, const QString &replacement)
{
    if (isReadOnly() || m_lastSearchPattern.isEmpty())
        return {-1, -1};
    // The matches are collected first and replaced afterwards, so a replacement that
    // contains the pattern is never searched again and the loop always ends.
    QList<codesearch::Match> matches;
    codesearch::forEachMatch(this,
                             m_lastSearchPattern,
                             m_lastSearchFlags,
                             start,
                             end,
                             m_lastSearchRegex,
                             [&](const codesearch::Match &m) {
                                 matches.append(m);
                                 return true;
                             });
    if (matches.isEmpty())
        return {-1, -1};
    const QByteArray literal = replacement.toUtf8();
    long delta = 0;
    QPair<long, long> last{-1, -1};
    send(SCI_BEGINUNDOACTION);
    for (const codesearch::Match &m : matches) {
        const QByteArray bytes
            = m_lastSearchRegex ? codesearch::expandReplacement(replacement, m.captures) : literal;
        const long s = m.start + delta;
        const long newEnd = sci::replaceRange(this, s, m.end + delta, bytes);
        delta += newEnd - (m.end + delta);
        last = {s, newEnd};
    }
    send(SCI_ENDUNDOACTION);
    return last;
}

void CodeEditor::replaceAll(
    const QString &text, bool regex, bool caseSensitive, bool wholeWord, const QString &replacement)
{
    if (text.isEmpty() || isReadOnly())
        return;
    rememberSearch(text, regex, caseSensitive, wholeWord);
    const QPair<long, long> last = replaceLoop(0, sci::length(this), replacement);
    if (last.first < 0)
        send(SCI_GOTOPOS, 0);
    else
        setSelectionBytes(last.first, last.second);
}

void CodeEditor::replaceInSelection(
    const QString &text, bool regex, bool caseSensitive, bool wholeWord, const QString &replacement)
{
    if (text.isEmpty() || isReadOnly() || !hasSelection())
        return;
    const QByteArray savedPattern = m_lastSearchPattern;
    const int savedFlags = m_lastSearchFlags;
    const bool savedRegex = m_lastSearchRegex;
    rememberSearch(text, regex, caseSensitive, wholeWord);
    replaceLoop(send(SCI_GETSELECTIONSTART), send(SCI_GETSELECTIONEND), replacement);
    m_lastSearchPattern = savedPattern;
    m_lastSearchFlags = savedFlags;
    m_lastSearchRegex = savedRegex;
}

void CodeEditor::replaceCurrent(const QString &replacement)
{
    if (isReadOnly())
        return;
    const long s = send(SCI_GETSELECTIONSTART);
    const long e = send(SCI_GETSELECTIONEND);
    if (s == e && m_lastSearchPattern.isEmpty())
        return;
    QByteArray bytes = replacement.toUtf8();
    if (!m_lastSearchPattern.isEmpty()) {
        codesearch::Match match;
        if (!codesearch::find(
                this, m_lastSearchPattern, m_lastSearchFlags, s, sci::length(this), &match)
            || match.start != s || match.end != e)
            return;
        if (m_lastSearchRegex)
            bytes = codesearch::expandReplacement(replacement, match.captures);
    }
    send(SCI_BEGINUNDOACTION);
    const long newEnd = sci::replaceRange(this, s, e, bytes);
    send(SCI_ENDUNDOACTION);
    setSelectionBytes(s, newEnd);
}

void CodeEditor::clearDiagnostics()
{
    m_diagnostics.clear();
    const long length = sci::length(this);
    for (int indicator : {DiagnosticErrorIndicator, DiagnosticWarningIndicator}) {
        send(SCI_SETINDICATORCURRENT, indicator);
        send(SCI_INDICATORCLEARRANGE, 0, length);
    }
}

void CodeEditor::clearChangeMarkers()
{
    for (int marker : {ChangeAddedMarker, ChangeModifiedMarker, ChangeDeletedMarker})
        send(SCI_MARKERDELETEALL, marker);
}

void CodeEditor::clearRangeMarks(int kind)
{
    int indicator = RangeMarkIndicator0;
    if (kind == 1)
        indicator = RangeMarkIndicator1;
    else if (kind == 2)
        indicator = RangeMarkIndicator2;
    else if (kind == 3)
        indicator = RangeMarkIndicator3;
    send(SCI_SETINDICATORCURRENT, indicator);
    send(SCI_INDICATORCLEARRANGE, 0, sci::length(this));
    // One list holds the messages of kinds 0 to 2; the statement runner clears it with kind 1.
    if (kind == 1)
        m_rangeMarkMessages.clear();
}

void CodeEditor::clearEolAnnotations()
{
    m_eolAnnotations.clear();
    m_eolAnnotationsShown.clear();
}

void CodeEditor::layoutEolAnnotations()
{
    if (m_eolAnnotations.isEmpty() || m_eolAnnotationStyle < 0)
        return;
    const long lines = send(SCI_GETLINECOUNT);
    const long mm = sci::sendText(this, SCI_TEXTWIDTH, STYLE_DEFAULT, "MM");
    const long width = QAbstractScrollArea::viewport()->width();
    const QString ellipsis(QChar(0x2026));
    const auto textWidth = [this](const QString &text) {
        const QByteArray bytes = text.toUtf8();
        return sci::sendText(this, SCI_TEXTWIDTH, m_eolAnnotationStyle, bytes.constData());
    };
    QMap<int, QString> shown;
    for (auto it = m_eolAnnotations.cbegin(); it != m_eolAnnotations.cend(); ++it) {
        const int line = it.key();
        if (line >= lines)
            continue;
        const QString &text = it.value();
        const long x = send(SCI_POINTXFROMPOSITION, 0, send(SCI_GETLINEENDPOSITION, line));
        const long available = width - mm - x;
        QString show = text;
        if (isVisible() && textWidth(text) > available) {
            // The longest prefix that fits together with the ellipsis.
            qsizetype lo = 0;
            qsizetype hi = text.size();
            while (lo < hi) {
                const qsizetype mid = (lo + hi + 1) / 2;
                if (textWidth(text.left(mid) + ellipsis) <= available)
                    lo = mid;
                else
                    hi = mid - 1;
            }
            if (lo > 0 && text.at(lo - 1).isHighSurrogate())
                --lo;
            QString prefix = text.left(lo);
            if (prefix.trimmed().isEmpty()) {
                show.clear();
            } else {
                while (!prefix.isEmpty() && prefix.back().isSpace())
                    prefix.chop(1);
                show = prefix + ellipsis;
            }
        }
        if (!show.isEmpty())
            shown.insert(line, show);
    }
    // Scintilla 3.10 has no end-of-line annotations to set; the laid-out texts are kept so
    // that they are ready once an editor component can draw them.
    m_eolAnnotationsShown = shown;
}

QString CodeEditor::signatureHint(const QString &word) const
{
    if (!m_signatureProvider || word.isEmpty())
        return {};
    const QString text = m_signatureProvider(word);
    if (text.isEmpty())
        return {};
    const QString first = text.section(QLatin1Char('\n'), 0, 0);
    const qsizetype open = first.indexOf(QLatin1Char('('));
    if (open < 0)
        return {};
    int depth = 0;
    for (qsizetype i = open; i < first.size(); ++i) {
        if (first.at(i) == QLatin1Char('('))
            ++depth;
        else if (first.at(i) == QLatin1Char(')') && --depth == 0)
            return word + first.mid(open, i - open + 1);
    }
    return {};
}
