// Plain-text search through the content, chunk by chunk, so that finding a word in a huge
// file costs one chunk of memory.
#include "editors/code/largefile/largefileeditor.h"
#include "editors/code/largefile/piecetable.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QScrollBar>

#include <algorithm>
#include <iterator>

namespace {

constexpr qint64 kFindChunk = 4 * 1048576;

bool isAscii(const QByteArray &bytes)
{
    for (const char c : bytes) {
        if (uchar(c) >= 0x80)
            return false;
    }
    return true;
}

char asciiLower(char c)
{
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Boyer-Moore-Horspool over the bytes as they lie. A case-insensitive search folds ASCII
// letters only, which is exact for an ASCII needle: UTF-8 never puts an ASCII byte inside a
// multi-byte character.
qsizetype searchBytes(
    const char *hay, qsizetype n, const char *needle, qsizetype m, bool caseSensitive, bool forward)
{
    if (m == 0 || n < m)
        return -1;
    auto same = [caseSensitive](char a, char b) {
        return caseSensitive ? a == b : asciiLower(a) == asciiLower(b);
    };
    qsizetype skip[256];
    std::fill(std::begin(skip), std::end(skip), m);
    auto setSkip = [&](char c, qsizetype value) {
        skip[uchar(c)] = value;
        if (!caseSensitive) {
            skip[uchar(asciiLower(c))] = value;
            if (c >= 'a' && c <= 'z')
                skip[uchar(c - 'a' + 'A')] = value;
        }
    };
    if (forward) {
        for (qsizetype i = 0; i + 1 < m; ++i)
            setSkip(needle[i], m - 1 - i);
        for (qsizetype pos = 0; pos <= n - m; pos += skip[uchar(hay[pos + m - 1])]) {
            qsizetype j = m - 1;
            while (j >= 0 && same(hay[pos + j], needle[j]))
                --j;
            if (j < 0)
                return pos;
        }
        return -1;
    }
    for (qsizetype i = m - 1; i > 0; --i)
        setSkip(needle[i], i);
    for (qsizetype pos = n - m; pos >= 0; pos -= skip[uchar(hay[pos])]) {
        qsizetype j = 0;
        while (j < m && same(hay[pos + j], needle[j]))
            ++j;
        if (j == m)
            return pos;
    }
    return -1;
}

// Where the needle lies in the chunk, the first (forward) or the last (backward); -1 when
// none. Offsets are bytes of the chunk.
qsizetype findInChunk(const QByteArray &chunk,
                      const QByteArray &needle,
                      const QString &text,
                      bool caseSensitive,
                      bool forward)
{
    if (caseSensitive || isAscii(needle))
        return searchBytes(chunk.constData(),
                           chunk.size(),
                           needle.constData(),
                           needle.size(),
                           caseSensitive,
                           forward);
    const QString decoded = QString::fromUtf8(chunk);
    const qsizetype at = forward ? decoded.indexOf(text, 0, Qt::CaseInsensitive)
                                 : decoded.lastIndexOf(text, -1, Qt::CaseInsensitive);
    return at < 0 ? -1 : QStringView(decoded).left(at).toUtf8().size();
}

} // namespace

qint64
LargeFileEditor::find(const QString &text, qint64 from, bool caseSensitive, bool forward) const
{
    const QByteArray needle = text.toUtf8();
    const qint64 total = contentLength();
    if (needle.isEmpty() || !m_pieces || needle.size() > total)
        return -1;
    // Consecutive chunks overlap by the needle's length less one so that no match is cut.
    const qint64 overlap = needle.size() - 1;
    if (forward) {
        qint64 pos = qMax<qint64>(0, from);
        while (pos + needle.size() <= total) {
            const qint64 count = qMin(kFindChunk + overlap, total - pos);
            const QByteArray chunk = m_pieces->read(pos, count);
            const qsizetype at = findInChunk(chunk, needle, text, caseSensitive, true);
            if (at >= 0)
                return pos + at;
            if (pos + count >= total)
                break;
            pos += count - overlap;
        }
        return -1;
    }
    qint64 end = qMin(total, from); // the match must end at or before `from`
    while (end >= needle.size()) {
        const qint64 start = qMax<qint64>(0, end - kFindChunk - overlap);
        const QByteArray chunk = m_pieces->read(start, end - start);
        const qsizetype at = findInChunk(chunk, needle, text, caseSensitive, false);
        if (at >= 0)
            return start + at;
        if (start == 0)
            break;
        end = start + overlap;
    }
    return -1;
}

bool LargeFileEditor::findNext(const QString &text, bool caseSensitive, bool forward)
{
    if (isBusy() || text.isEmpty())
        return false;
    const qint64 length = text.toUtf8().size();
    const qint64 selStart = hasSelection() ? qMin(m_anchor, m_caret) : m_caret;
    const qint64 selEnd = hasSelection() ? qMax(m_anchor, m_caret) : m_caret;
    qint64 at = forward ? find(text, selEnd, caseSensitive, true)
                        : find(text, selStart, caseSensitive, false);
    if (at < 0) // wrap around
        at = forward ? find(text, 0, caseSensitive, true)
                     : find(text, contentLength(), caseSensitive, false);
    if (at < 0)
        return false;
    m_anchor = at;
    moveCaretTo(at + length);
    return true;
}

IPlainFindTarget::FindResult
LargeFileEditor::findPlain(const QString &text, bool caseSensitive, bool forward)
{
    if (isBusy()) {
        if (m_indexing)
            emit statusMessage(tr("Aguarde o fim da indexação das linhas para localizar."));
        return FindResult::NotReady;
    }
    // A search may run through gigabytes; the window says it is working meanwhile.
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool found = findNext(text, caseSensitive, forward);
    QGuiApplication::restoreOverrideCursor();
    checkLostPages();
    if (isBusy())
        return FindResult::NotReady;
    if (!found)
        return FindResult::NotFound;
    revealRange(qMin(m_anchor, m_caret), qMax(m_anchor, m_caret));
    return FindResult::Found;
}

QString LargeFileEditor::plainFindSeed() const
{
    constexpr qint64 kSeedBytes = 1000;
    if (!m_pieces || !hasSelection())
        return QString();
    const qint64 from = qMin(m_anchor, m_caret);
    const qint64 to = qMax(m_anchor, m_caret);
    if (to - from > kSeedBytes)
        return QString();
    return QString::fromUtf8(m_pieces->read(from, to - from));
}

// Scrolls sideways so that [from, to) of one line shows; caret moves alone never do this, but a
// match far to the right of a long line would otherwise stay out of sight.
void LargeFileEditor::revealRange(qint64 from, qint64 to)
{
    const qint64 line = lineOf(from);
    const qint64 start = lineStart(line);
    to = qMin(to, lineEnd(line));
    qint64 left = 0;
    qint64 right = 0;
    if (isLongLine(line)) {
        left = (from - start) * m_charWidth;
        right = (to - start) * m_charWidth;
    } else {
        const QFontMetrics metrics(m_font);
        left = metrics.horizontalAdvance(QString::fromUtf8(m_pieces->read(start, from - start)));
        right
            = left + metrics.horizontalAdvance(QString::fromUtf8(m_pieces->read(from, to - from)));
    }
    const int area = qMax(1, viewport()->width() - gutterWidth());
    const int scroll = horizontalScrollBar()->value();
    if (left >= scroll && right + m_charWidth <= scroll + area)
        return;
    const qint64 wanted = qMax<qint64>(0, left - area / 3);
    const qint64 needed = gutterWidth() + qMax(right, wanted + area) + m_charWidth;
    if (needed > m_contentWidth) {
        m_contentWidth = int(qMin<qint64>(needed, INT_MAX / 2));
        updateScrollRanges();
    }
    horizontalScrollBar()->setValue(int(qMin<qint64>(wanted, INT_MAX / 2)));
}
