#include "editors/code/codesearch.h"

#include "editors/code/sci.h"

#include <QRegularExpression>
#include <Qsci/qsciscintillabase.h>

#include <algorithm>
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
