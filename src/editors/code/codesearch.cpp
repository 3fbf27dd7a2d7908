#include "editors/code/codesearch.h"

#include "editors/code/sci.h"

#include <QRegularExpression>
#include <Qsci/qsciscintillabase.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace codesearch {
namespace {

using Sci = QsciScintillaBase;

// One line decoded to UTF-16, with the byte offset of every UTF-16 unit. Invalid UTF-8
// bytes become U+FFFD one byte each, so positions stay exact in any document.
struct DecodedLine
{
    QString text;
    std::vector<int> offsets; // offsets[i]: byte of unit i; offsets[size]: byte length
};

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

void decodeLine(const QByteArray &bytes, DecodedLine &line)
{
    line.text.clear();
    line.offsets.clear();
    line.text.reserve(bytes.size());
    line.offsets.reserve(size_t(bytes.size()) + 1);
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const int n = int(bytes.size());
    int i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        int length = 1;
        char32_t code = 0xFFFD;
        if (c < 0x80) {
            code = c;
        } else if (c >= 0xC2 && c <= 0xDF && i + 1 < n && isContinuation(p[i + 1])) {
            code = char32_t(c & 0x1F) << 6 | (p[i + 1] & 0x3F);
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF && i + 2 < n && isContinuation(p[i + 1])
                   && isContinuation(p[i + 2]) && !(c == 0xE0 && p[i + 1] < 0xA0)
                   && !(c == 0xED && p[i + 1] > 0x9F)) {
            code = char32_t(c & 0x0F) << 12 | char32_t(p[i + 1] & 0x3F) << 6 | (p[i + 2] & 0x3F);
            length = 3;
        } else if (c >= 0xF0 && c <= 0xF4 && i + 3 < n && isContinuation(p[i + 1])
                   && isContinuation(p[i + 2]) && isContinuation(p[i + 3])
                   && !(c == 0xF0 && p[i + 1] < 0x90) && !(c == 0xF4 && p[i + 1] > 0x8F)) {
            code = char32_t(c & 0x07) << 18 | char32_t(p[i + 1] & 0x3F) << 12
                   | char32_t(p[i + 2] & 0x3F) << 6 | (p[i + 3] & 0x3F);
            length = 4;
        }
        if (code > 0xFFFF) {
            line.text.append(QChar::highSurrogate(code));
            line.text.append(QChar::lowSurrogate(code));
            line.offsets.push_back(i);
            line.offsets.push_back(i);
        } else {
            line.text.append(QChar(char16_t(code)));
            line.offsets.push_back(i);
        }
        i += length;
    }
    line.offsets.push_back(n);
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

struct RegexScan
{
    QRegularExpression re;
    bool wholeWord = false;
    bool wantCaptures = false;
};

// Visits the matches of one line lying inside [from, to]; false when the scan must stop
// (the visitor said so, or a match ran past `to`).
bool scanLine(const QsciScintillaBase *editor,
              const RegexScan &scan,
              long line,
              long from,
              long to,
              DecodedLine &decoded,
              const std::function<bool(const Match &)> &visit)
{
    const long lineStart = sci::send(editor, Sci::SCI_POSITIONFROMLINE, line);
    const long lineEnd = sci::send(editor, Sci::SCI_GETLINEENDPOSITION, line);
    decodeLine(sci::textRange(editor, lineStart, lineEnd), decoded);
    const QString &text = decoded.text;
    const auto &offsets = decoded.offsets;
    qsizetype offset = 0;
    if (from > lineStart) {
        const auto it = std::lower_bound(offsets.begin(), offsets.end(), int(from - lineStart));
        offset = it - offsets.begin();
    }
    while (offset <= text.size()) {
        const QRegularExpressionMatch m = scan.re.match(text, offset);
        if (!m.hasMatch())
            return true;
        const qsizetype s = m.capturedStart();
        const qsizetype e = m.capturedEnd();
        Match match;
        match.start = lineStart + offsets[size_t(s)];
        match.end = lineStart + offsets[size_t(e)];
        if (match.end > to)
            return false;
        const bool bounded = !scan.wholeWord
                             || ((s == 0 || !isWordChar(text.at(s - 1)))
                                 && (e >= text.size() || !isWordChar(text.at(e))));
        if (bounded && match.start >= from) {
            if (scan.wantCaptures)
                match.captures = m.capturedTexts();
            if (!visit(match))
                return false;
        }
        if (e > s && bounded) {
            offset = e;
        } else {
            // Step over one character, never into the middle of a surrogate pair.
            offset = s + ((s < text.size() && text.at(s).isHighSurrogate()) ? 2 : 1);
        }
    }
    return true;
}

RegexScan regexScan(const QByteArray &pattern, int flags, bool wantCaptures)
{
    RegexScan scan;
    scan.re.setPattern(QString::fromUtf8(pattern));
    if (!(flags & MatchCase))
        scan.re.setPatternOptions(QRegularExpression::CaseInsensitiveOption);
    scan.wholeWord = flags & WholeWord;
    scan.wantCaptures = wantCaptures;
    return scan;
}

// Literal search straight over the document's bytes: memmem when case matters, else a
// Boyer-Moore-Horspool scan folding ASCII letters. Used for patterns whose case folding is
// ASCII only; Scintilla's own search, one call per match, is many times slower on large files.
class LiteralScan
{
public:
    LiteralScan(const QByteArray &pattern, int flags)
        : m_pattern(pattern)
        , m_fold(!(flags & MatchCase))
        , m_wholeWord(flags & WholeWord)
    {
        for (int c = 0; c < 256; ++c)
            m_table[size_t(c)] = (m_fold && c >= 'A' && c <= 'Z') ? uchar(c - 'A' + 'a') : uchar(c);
        if (m_fold) {
            for (char &c : m_pattern)
                c = char(m_table[uchar(c)]);
            const qsizetype n = m_pattern.size();
            m_skip.fill(n);
            for (qsizetype i = 0; i + 1 < n; ++i)
                m_skip[uchar(m_pattern.at(i))] = n - 1 - i;
        }
    }

    // Whether this scan gives Scintilla's answers: always when case matters, else only for
    // patterns of ASCII bytes (Unicode case folding of other characters is left to Scintilla).
    static bool handles(const QByteArray &pattern, int flags)
    {
        if (flags & MatchCase)
            return true;
        return std::all_of(
            pattern.cbegin(), pattern.cend(), [](char c) { return uchar(c) < 0x80; });
    }

    qsizetype length() const { return m_pattern.size(); }

    // The first candidate starting in [start, size - length], or -1.
    qsizetype next(const char *text, qsizetype size, qsizetype start) const
    {
        const qsizetype n = m_pattern.size();
        if (start + n > size)
            return -1;
        if (!m_fold) {
            const void *hit
                = memmem(text + start, size_t(size - start), m_pattern.constData(), size_t(n));
            return hit ? static_cast<const char *>(hit) - text : -1;
        }
        const auto *p = reinterpret_cast<const uchar *>(text);
        const auto *pat = reinterpret_cast<const uchar *>(m_pattern.constData());
        const uchar last = pat[n - 1];
        for (qsizetype i = start; i + n <= size;) {
            const uchar c = m_table[p[i + n - 1]];
            if (c == last) {
                qsizetype k = n - 2;
                while (k >= 0 && m_table[p[i + k]] == pat[k])
                    --k;
                if (k < 0)
                    return i;
            }
            i += m_skip[c];
        }
        return -1;
    }

    bool wholeWord() const { return m_wholeWord; }

private:
    QByteArray m_pattern;
    bool m_fold = false;
    bool m_wholeWord = false;
    std::array<uchar, 256> m_table{};
    std::array<qsizetype, 256> m_skip{};
};

// Visits the literal matches inside [from, to]; after a match the scan goes on at its end, or
// one byte further with `overlapping`.
void scanLiteral(const QsciScintillaBase *editor,
                 const LiteralScan &scan,
                 long from,
                 long to,
                 bool overlapping,
                 const std::function<bool(long start)> &visit)
{
    if (to - from < scan.length())
        return;
    // Valid until the text changes; the visitors only read or decorate.
    const auto *text = reinterpret_cast<const char *>(
        sci::send(editor, Sci::SCI_GETRANGEPOINTER, from, to - from));
    if (!text)
        return;
    const qsizetype size = to - from;
    qsizetype pos = 0;
    while (true) {
        const qsizetype hit = scan.next(text, size, pos);
        if (hit < 0)
            return;
        const long start = from + long(hit);
        if (scan.wholeWord()
            && !sci::send(editor, Sci::SCI_ISRANGEWORD, start, start + long(scan.length()))) {
            pos = hit + 1;
            continue;
        }
        if (!visit(start))
            return;
        pos = overlapping ? hit + 1 : hit + scan.length();
    }
}

long lineCount(const QsciScintillaBase *editor)
{
    return sci::send(editor, Sci::SCI_GETLINECOUNT);
}

} // namespace

int flagsFor(bool regex, bool caseSensitive, bool wholeWord)
{
    int flags = 0;
    if (caseSensitive)
        flags |= MatchCase;
    if (wholeWord)
        flags |= WholeWord;
    if (regex)
        flags |= RegExp | Cxx11RegEx;
    return flags;
}

void forEachMatch(const QsciScintillaBase *editor,
                  const QByteArray &pattern,
                  int flags,
                  long from,
                  long to,
                  bool wantCaptures,
                  const std::function<bool(const Match &)> &visit)
{
    if (pattern.isEmpty() || from > to)
        return;
    if (flags & RegExp) {
        const RegexScan scan = regexScan(pattern, flags, wantCaptures);
        if (!scan.re.isValid())
            return;
        DecodedLine decoded;
        const long lines = lineCount(editor);
        for (long line = sci::send(editor, Sci::SCI_LINEFROMPOSITION, from); line < lines; ++line) {
            if (sci::send(editor, Sci::SCI_POSITIONFROMLINE, line) > to)
                return;
            if (!scanLine(editor, scan, line, from, to, decoded, visit))
                return;
        }
        return;
    }
    if (LiteralScan::handles(pattern, flags)) {
        const LiteralScan scan(pattern, flags);
        scanLiteral(editor, scan, from, to, false, [&](long start) {
            Match match;
            match.start = start;
            match.end = start + long(scan.length());
            if (wantCaptures)
                match.captures
                    = {QString::fromUtf8(sci::textRange(editor, match.start, match.end))};
            return visit(match);
        });
        return;
    }
    sci::send(editor, Sci::SCI_SETSEARCHFLAGS, flags & (MatchCase | WholeWord));
    long pos = from;
    while (pos <= to) {
        sci::send(editor, Sci::SCI_SETTARGETRANGE, pos, to);
        if (sci::sendText(editor, Sci::SCI_SEARCHINTARGET, pattern.size(), pattern.constData()) < 0)
            return;
        Match match;
        match.start = sci::send(editor, Sci::SCI_GETTARGETSTART);
        match.end = sci::send(editor, Sci::SCI_GETTARGETEND);
        if (wantCaptures)
            match.captures = {QString::fromUtf8(sci::textRange(editor, match.start, match.end))};
        if (!visit(match))
            return;
        const long next = match.end > match.start
                              ? match.end
                              : sci::send(editor, Sci::SCI_POSITIONAFTER, match.start);
        if (next <= pos)
            return;
        pos = next;
    }
}

bool find(const QsciScintillaBase *editor,
          const QByteArray &pattern,
          int flags,
          long from,
          long to,
          Match *match)
{
    if (pattern.isEmpty())
        return false;
    if (!(flags & RegExp) && LiteralScan::handles(pattern, flags)) {
        const LiteralScan scan(pattern, flags);
        long found = -1;
        // Backward: the last match start inside [to, from].
        const bool backward = from > to;
        scanLiteral(
            editor, scan, backward ? to : from, backward ? from : to, backward, [&](long start) {
                found = start;
                return backward;
            });
        if (found < 0)
            return false;
        match->start = found;
        match->end = found + long(scan.length());
        match->captures = {QString::fromUtf8(sci::textRange(editor, match->start, match->end))};
        return true;
    }
    if (!(flags & RegExp)) {
        sci::send(editor, Sci::SCI_SETSEARCHFLAGS, flags & (MatchCase | WholeWord));
        sci::send(editor, Sci::SCI_SETTARGETRANGE, from, to);
        if (sci::sendText(editor, Sci::SCI_SEARCHINTARGET, pattern.size(), pattern.constData()) < 0)
            return false;
        match->start = sci::send(editor, Sci::SCI_GETTARGETSTART);
        match->end = sci::send(editor, Sci::SCI_GETTARGETEND);
        match->captures = {QString::fromUtf8(sci::textRange(editor, match->start, match->end))};
        return true;
    }
    if (from <= to) {
        bool found = false;
        forEachMatch(editor, pattern, flags, from, to, true, [&](const Match &m) {
            *match = m;
            found = true;
            return false;
        });
        return found;
    }
    const RegexScan scan = regexScan(pattern, flags, true);
    if (!scan.re.isValid())
        return false;
    DecodedLine decoded;
    const long firstLine = sci::send(editor, Sci::SCI_LINEFROMPOSITION, to);
    for (long line = sci::send(editor, Sci::SCI_LINEFROMPOSITION, from); line >= firstLine;
         --line) {
        bool found = false;
        scanLine(editor, scan, line, to, from, decoded, [&](const Match &m) {
            *match = m;
            found = true;
            return true;
        });
        if (found)
            return true;
    }
    return false;
}

QByteArray expandReplacement(const QString &replacement, const QStringList &captures)
{
    QString out;
    out.reserve(replacement.size());
    for (qsizetype i = 0; i < replacement.size(); ++i) {
        const QChar c = replacement.at(i);
        if (c != u'\\' || i + 1 >= replacement.size()) {
            out.append(c);
            continue;
        }
        const QChar n = replacement.at(++i);
        if (n.isDigit() && n.unicode() <= u'9') {
            const int group = n.unicode() - u'0';
            if (group < captures.size())
                out.append(captures.at(group));
            continue;
        }
        switch (n.unicode()) {
        case u'\\':
            out.append(u'\\');
            break;
        case u'a':
            out.append(u'\a');
            break;
        case u'b':
            out.append(u'\b');
            break;
        case u'f':
            out.append(u'\f');
            break;
        case u'n':
            out.append(u'\n');
            break;
        case u'r':
            out.append(u'\r');
            break;
        case u't':
            out.append(u'\t');
            break;
        case u'v':
            out.append(u'\v');
            break;
        default:
            out.append(u'\\');
            out.append(n);
            break;
        }
    }
    return out.toUtf8();
}

} // namespace codesearch
