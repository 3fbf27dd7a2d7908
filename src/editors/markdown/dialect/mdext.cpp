#include "editors/markdown/dialect/mdext.h"

#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <vector>

namespace mdext {

namespace {

constexpr QChar kEscapeMark(0x2E2A);
constexpr QChar kMathMark(0x0001);
constexpr QChar kFootnoteMark(0x0004);

QRegularExpression compiled(const QString &pattern, QRegularExpression::PatternOptions options = {})
{
    QRegularExpression re(pattern, options);
    re.optimize();
    return re;
}

const QList<QRegularExpression> &rulePatterns()
{
    static const QList<QRegularExpression> patterns = compileSpanPatterns();
    return patterns;
}

bool isBlank(const QString &line)
{
    return line.trimmed().isEmpty();
}

} // namespace

const QList<SpanRule> &spanRules()
{
    static const QList<SpanRule> rules = {
        {SpanKind::Code, R"(`[^`\n]*`)", 0, 0, "`"},
        {SpanKind::Math, R"((?<![\\$])\$(?!\s)((?:[^$\\\n]|\\.)+?)(?<!\s)\$(?![\w$]))", 1, 0, "$"},
        {SpanKind::Math, R"(\\\((.+?)\\\))", 1, 0, "\\("},
        {SpanKind::Comment, R"(%%.*?%%)", 0, 0, "%%"},
        {SpanKind::Embed, R"(!\[\[([^\]\n|]+)(?:\|([^\]\n]*))?\]\])", 1, 2, "![["},
        {SpanKind::WikiLink, R"(\[\[([^\]\n|]+)(?:\|([^\]\n]*))?\]\])", 1, 2, "[["},
        {SpanKind::FootnoteRef, R"(\[\^([^\]\s]+)\])", 1, 0, "[^"},
        {SpanKind::CrossRef, R"(\[-?@(?:fig|tbl|eq|sec):[\w-]+\])", 0, 0, "@"},
        {SpanKind::CrossRef, R"((?:(?<=^)|(?<=\s))-?@((?:fig|tbl|eq|sec):[\w-]+))", 1, 0, "@"},
        {SpanKind::Citation, R"(\[(-?@[^\]\n]+)\])", 1, 0, "@"},
        {SpanKind::Citation,
         R"((?:(?<=^)|(?<=\s))@([A-Za-z](?:[^\s@`\]]*[^\s@`,.;:!?)\]}])?))",
         1,
         0,
         "@"},
        {SpanKind::Highlight, R"(==([^=\n]+)==)", 1, 0, "=="},
        {SpanKind::Strike, R"(~~([^\n]+?)~~)", 1, 0, "~~"},
        {SpanKind::Emoji, R"(:([a-z0-9_+\-]{1,30}):)", 1, 0, ":"},
        {SpanKind::InlineFootnote, R"(\^\[([^\]\n]+)\])", 1, 0, "^["},
        {SpanKind::Superscript, R"(\^([^\s^]+)\^)", 1, 0, "^"},
        {SpanKind::Subscript, R"(~([^~\s]+)~)", 1, 0, "~"},
        {SpanKind::Url, R"((?:https?://|www\.)[^\s<>\)\]]+)", 0, 0, "://", "www."},
        {SpanKind::Tag, R"((?:(?<=^)|(?<=\s))#[^\s#`]*[^\s#`,.;:!?)\]}])", 0, 0, "#"},
        {SpanKind::TemplateQuestion,
         R"(\{\{(?:pergunta|ask|escolha|choice):\s*([^}]*[^\s}])\s*\}\})",
         1,
         0,
         "{{"},
    };
    return rules;
}

QList<QRegularExpression> compileSpanPatterns()
{
    QList<QRegularExpression> out;
    out.reserve(spanRules().size());
    for (const SpanRule &rule : spanRules())
        out.append(compiled(QString::fromUtf8(rule.pattern)));
    return out;
}

bool spanCandidateBefore(const SpanCandidate &a, const SpanCandidate &b)
{
    if (a.start != b.start)
        return a.start < b.start;
    if (a.row != b.row)
        return a.row < b.row;
    return a.length > b.length;
}

QList<Span> scanSpans(const QString &text)
{
    QList<Span> spans;
    if (text.isEmpty())
        return spans;
    const QList<SpanRule> &rules = spanRules();
    const QList<QRegularExpression> &patterns = rulePatterns();
    std::vector<SpanCandidate> candidates;
    for (int r = 0; r < rules.size(); ++r) {
        const SpanRule &rule = rules[r];
        if (rule.needs && !holds(text, QLatin1String(rule.needs))
            && !(rule.orNeeds && holds(text, QLatin1String(rule.orNeeds))))
            continue;
        auto it = patterns[r].globalMatch(text);
        while (it.hasNext()) {
            QRegularExpressionMatch m = it.next();
            const qint64 start = m.capturedStart();
            const qint64 length = m.capturedLength();
            candidates.push_back(SpanCandidate{start, length, r, std::move(m)});
        }
    }
    std::sort(candidates.begin(), candidates.end(), spanCandidateBefore);
    qint64 end = 0;
    for (const SpanCandidate &c : candidates) {
        if (c.start < end)
            continue;
        const SpanRule &rule = rules[c.row];
        Span s;
        s.kind = int(rule.kind);
        s.start = int(c.start);
        s.length = int(c.length);
        s.text = c.match.captured();
        if (rule.innerGroup > 0)
            s.inner = c.match.captured(rule.innerGroup);
        if (rule.extraGroup > 0)
            s.extra = c.match.captured(rule.extraGroup);
        spans.append(s);
        end = c.start + c.length;
    }
    return spans;
}

QString maskSpans(const QString &text, QChar fill)
{
    QString out = text;
    for (const Span &s : scanSpans(text)) {
        switch (SpanKind(s.kind)) {
        case SpanKind::Code:
        case SpanKind::Comment:
        case SpanKind::Embed:
        case SpanKind::WikiLink:
        case SpanKind::Math:
            for (int i = s.start; i < s.start + s.length; ++i)
                out[i] = fill;
            break;
        default:
            break;
        }
    }
    return out;
}

bool isFenceLine(const QString &line)
{
    const QString t = line.trimmed();
    return t.startsWith(QLatin1String("```")) || t.startsWith(QLatin1String("~~~"));
}

int fenceStep(FenceState &state, const QString &line)
{
    if (!isFenceLine(line))
        return state.fenceLength > 0 ? 2 : 0;
    const QString t = line.trimmed();
    const QChar c = t.at(0);
    int n = 0;
    while (n < t.size() && t.at(n) == c)
        ++n;
    if (state.fenceLength == 0) {
        state.fenceChar = c;
        state.fenceLength = n;
        return 1;
    }
    if (c == state.fenceChar && n >= state.fenceLength && t.mid(n).trimmed().isEmpty()) {
        state.fenceLength = 0;
        return 3;
    }
    return 2;
}

QList<int> commentBlockLines(const QStringList &lines)
{
    QList<int> found;
    FenceState fence;
    for (int i = 0; i < lines.size(); ++i) {
        if (fenceStep(fence, lines[i]) == 0 && lines[i].trimmed() == QLatin1String("%%"))
            found.append(i);
    }
    if (found.size() % 2)
        found.removeLast();
    return found;
}

QString stripComments(const QString &text)
{
    if (!holds(text, QLatin1String("%%")))
        return text;
    static const QRegularExpression codeSpan = compiled(QStringLiteral("`[^`]*`"));
    static const QRegularExpression comment = compiled(QStringLiteral("%%.*?%%"));
    const QStringList lines = text.split(QLatin1Char('\n'));
    const QList<int> delimiterList = commentBlockLines(lines);
    const QSet<int> delimiters(delimiterList.cbegin(), delimiterList.cend());
    QStringList out;
    out.reserve(lines.size());
    FenceState fence;
    bool inBlock = false;
    for (int i = 0; i < lines.size(); ++i) {
        const QString &line = lines[i];
        const int step = fenceStep(fence, line);
        if (step == 1 || step == 3) {
            out.append(line);
            continue;
        }
        if (step == 0 && delimiters.contains(i)) {
            inBlock = !inBlock;
            continue;
        }
        if (inBlock)
            continue;
        if (step == 0 && holds(line, QLatin1String("%%"))) {
            QString rebuilt;
            int pos = 0;
            auto stripPart = [&](const QString &part) {
                QString p = part;
                p.remove(comment);
                rebuilt += p;
            };
            auto it = codeSpan.globalMatch(line);
            while (it.hasNext()) {
                const QRegularExpressionMatch m = it.next();
                stripPart(line.mid(pos, m.capturedStart() - pos));
                rebuilt += m.captured();
                pos = int(m.capturedEnd());
            }
            stripPart(line.mid(pos));
            out.append(rebuilt);
            continue;
        }
        out.append(line);
    }
    return out.join(QLatin1Char('\n'));
}

int citationKeyStart(const QString &line, int cursor)
{
    if (cursor <= 0 || cursor > line.size())
        return -1;
    const int at = int(line.lastIndexOf(QLatin1Char('@'), cursor - 1));
    if (at < 0)
        return -1;
    if (at > 0) {
        const QChar before = line.at(at - 1);
        if (!before.isSpace() && before != u'-' && before != u';' && before != u'[')
            return -1;
    }
    for (int i = at + 1; i < cursor; ++i) {
        const QChar c = line.at(i);
        if (c.isSpace() || c == u',' || c == u';' || c == u']')
            return -1;
    }
    const QStringView typed = QStringView(line).mid(at + 1, cursor - at - 1);
    for (const char *prefix : {"fig:", "tbl:", "eq:", "sec:"}) {
        if (typed.startsWith(QLatin1String(prefix)))
            return -1;
    }
    return at + 1;
}

bool isTocMarker(const QString &line)
{
    static const QRegularExpression re = compiled(QStringLiteral(R"(^\s*\[\[?\s*toc\s*\]\]?\s*$)"),
                                                  QRegularExpression::CaseInsensitiveOption);
    return re.match(line).hasMatch();
}

bool isFilesMarker(const QString &line)
{
    static const QRegularExpression re
        = compiled(QStringLiteral(R"(^\s*\[\[?\s*(files|arquivos)\s*\]\]?\s*$)"),
                   QRegularExpression::CaseInsensitiveOption);
    return re.match(line).hasMatch();
}

int definitionMarkerLength(const QString &line)
{
    if (line.size() < 2 || line[0] != u':' || !line[1].isSpace())
        return 0;
    int i = 2;
    while (i < line.size() && line[i] == u' ')
        ++i;
    return i;
}

bool stripTaskMarker(QString &text, bool *ticked, bool *upperMark)
{
    if (ticked)
        *ticked = false;
    if (upperMark)
        *upperMark = false;
    if (text.startsWith(QLatin1String("[ ] "))) {
        text.remove(0, 4);
        return true;
    }
    if (text.startsWith(QLatin1String("[x] ")) || text.startsWith(QLatin1String("[X] "))) {
        if (upperMark)
            *upperMark = text[1] == u'X';
        if (ticked)
            *ticked = true;
        text.remove(0, 4);
        return true;
    }
    return false;
}

bool isPageBreak(const QString &line)
{
    static const QRegularExpression div = compiled(
        QStringLiteral(
            R"re(^<div\s+style\s*=\s*(["'])\s*(?:page-break-(?:after|before)\s*:\s*always|break-(?:after|before)\s*:\s*page)\s*;?\s*\1\s*(?:/>|>\s*</div>)$)re"),
        QRegularExpression::CaseInsensitiveOption);
    const QString t = line.trimmed();
    if (t.isEmpty())
        return false;
    if (t.startsWith(QLatin1Char('\\')))
        return t == QLatin1String("\\newpage") || t == QLatin1String("\\pagebreak")
               || t == QLatin1String("\\clearpage");
    if (t.startsWith(QLatin1Char('<')))
        return div.match(t).hasMatch();
    return false;
}

QPair<QString, QString> mathBlockDelimiters(const QString &trimmedLine)
{
    if (trimmedLine.startsWith(QLatin1String("$$")))
        return {QStringLiteral("$$"), QStringLiteral("$$")};
    if (trimmedLine.startsWith(QLatin1String("\\[")))
        return {QStringLiteral("\\["), QStringLiteral("\\]")};
    return {};
}

int mathBlockLength(const QStringList &lines, int index)
{
    if (index < 0 || index >= lines.size())
        return 0;
    const QString &line = lines[index];
    const QString trimmed = line.trimmed();
    const auto [open, close] = mathBlockDelimiters(trimmed);
    if (open.isEmpty())
        return 0;
    if (line.startsWith(QLatin1Char(' ')) || line.startsWith(QLatin1Char('\t')))
        return 0;
    if (index > 0 && !isBlank(lines[index - 1]))
        return 0;
    auto closesHere = [&](int k) {
        return k == lines.size() - 1 || isBlank(lines[k + 1]);
    };
    if (trimmed.size() >= open.size() + close.size() && trimmed.endsWith(close))
        return closesHere(index) ? 1 : 0;
    for (int k = index + 1; k < lines.size(); ++k) {
        if (lines[k].trimmed().endsWith(close))
            return closesHere(k) ? k - index + 1 : 0;
    }
    return 0;
}

QString normalizeMathDelimiters(const QString &s)
{
    static const char *pairs[][2] = {{"$$", "$$"}, {"\\(", "\\)"}, {"\\[", "\\]"}};
    for (const auto &p : pairs) {
        if (s.size() >= 4 && s.startsWith(QLatin1String(p[0])) && s.endsWith(QLatin1String(p[1])))
            return s.mid(2, s.size() - 4);
    }
    if (s.size() >= 2 && s.startsWith(QLatin1Char('$')) && s.endsWith(QLatin1Char('$')))
        return s.mid(1, s.size() - 2);
    return s;
}

QString convertMathToDollars(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    QList<bool> converted(lines.size(), false);
    const QString open = QStringLiteral("\\[");
    const QString close = QStringLiteral("\\]");
    const QString dollars = QStringLiteral("$$");

    FenceState fence;
    for (int j = 0; j < lines.size(); ++j) {
        if (fenceStep(fence, lines[j]) != 0 || converted[j])
            continue;
        const QString trimmed = lines[j].trimmed();
        if (!trimmed.startsWith(open))
            continue;
        if (trimmed.size() >= 4 && trimmed.endsWith(close)) {
            lines[j].replace(lines[j].indexOf(open), 2, dollars);
            lines[j].replace(lines[j].lastIndexOf(close), 2, dollars);
            converted[j] = true;
            continue;
        }
        for (int k = j + 1; k < lines.size(); ++k) {
            if (isFenceLine(lines[k]))
                break;
            if (lines[k].trimmed().endsWith(close)) {
                lines[j].replace(lines[j].indexOf(open), 2, dollars);
                lines[k].replace(lines[k].lastIndexOf(close), 2, dollars);
                for (int m = j; m <= k; ++m)
                    converted[m] = true;
                for (int m = j + 1; m <= k; ++m)
                    fenceStep(fence, lines[m]);
                j = k;
                break;
            }
        }
    }

    FenceState inlineFence;
    for (int j = 0; j < lines.size(); ++j) {
        if (fenceStep(inlineFence, lines[j]) != 0 || converted[j])
            continue;
        QString &line = lines[j];
        if (!line.contains(QLatin1String("\\(")))
            continue;
        const QList<Span> spans = scanSpans(line);
        for (int i = spans.size() - 1; i >= 0; --i) {
            const Span &s = spans[i];
            if (s.kind != int(SpanKind::Math) || !s.text.startsWith(QLatin1String("\\(")))
                continue;
            const QString inner = s.inner.trimmed();
            if (inner.isEmpty() || inner.contains(QLatin1Char('$')))
                continue;
            int slashes = 0;
            while (slashes < inner.size() && inner.at(inner.size() - 1 - slashes) == u'\\')
                ++slashes;
            if (slashes % 2)
                continue;
            if (s.start > 0) {
                const QChar before = line.at(s.start - 1);
                if (before == u'\\' || before == u'$')
                    continue;
            }
            const int after = s.start + s.length;
            if (after < line.size()) {
                const QChar c = line.at(after);
                if (c.isLetterOrNumber() || c == u'_' || c == u'$')
                    continue;
            }
            line.replace(s.start, s.length, QLatin1Char('$') + inner + QLatin1Char('$'));
        }
    }
    return lines.join(QLatin1Char('\n'));
}

int nextFootnoteNumber(const QString &text)
{
    static const QRegularExpression re = compiled(QStringLiteral(R"(\[\^(\d{1,9})\])"));
    QSet<int> used;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const int n = it.next().captured(1).toInt();
        if (n >= 1 && n <= 100000)
            used.insert(n);
    }
    int n = 1;
    while (used.contains(n))
        ++n;
    return n;
}

bool isEscapablePunct(QChar c)
{
    static const QString chars = QStringLiteral("!\"#$%&'*+,-./:;<=>?@[\\]^_`{}~");
    return chars.contains(c);
}

namespace {

// The end of the code span opened by the backtick run at `start`, -1 when none closes it
// before a blank line.
int codeSpanEnd(const QString &text, int start)
{
    const int n = int(text.size());
    int open = start;
    while (open < n && text[open] == u'`')
        ++open;
    const int length = open - start;
    for (int i = open; i < n;) {
        if (text[i] == u'\n' && i + 1 < n && text[i + 1] == u'\n')
            return -1;
        if (text[i] != u'`') {
            ++i;
            continue;
        }
        int j = i;
        while (j < n && text[j] == u'`')
            ++j;
        if (j - i == length)
            return j;
        i = j;
    }
    return -1;
}

} // namespace

QString protectEscapes(const QString &text, QStringList *escapes)
{
    if (!escapes || !text.contains(QLatin1Char('\\')))
        return text;
    QString out;
    out.reserve(text.size());
    const int n = int(text.size());
    for (int i = 0; i < n;) {
        // A backslash inside a code span is a plain character: taking "\`" for an escape would
        // hide the span's closing backtick.
        if (text[i] == u'`') {
            const int end = codeSpanEnd(text, i);
            int run = i;
            while (run < n && text[run] == u'`')
                ++run;
            const int stop = end > 0 ? end : run;
            out += QStringView(text).mid(i, stop - i);
            i = stop;
            continue;
        }
        if (text[i] == u'\\' && i + 1 < n && isEscapablePunct(text[i + 1])) {
            int j = i;
            while (j + 1 < n && text[j] == u'\\' && isEscapablePunct(text[j + 1]))
                j += 2;
            out += kEscapeMark;
            out += QLatin1Char('E');
            out += QString::number(escapes->size());
            out += kEscapeMark;
            escapes->append(text.mid(i, j - i));
            i = j;
        } else {
            out += text[i];
            ++i;
        }
    }
    return out;
}

namespace {

// The maths spans of the text, as scanSpans finds them. No span but a template question
// crosses a line break, so without one the spans of a line depend on that line alone: only
// the lines that can hold maths are scanned.
QList<Span> mathSpans(const QString &text)
{
    QList<Span> found;
    if (holds(text, QLatin1String("{{"))) {
        for (Span &s : scanSpans(text)) {
            if (s.kind == int(SpanKind::Math))
                found.append(std::move(s));
        }
        return found;
    }
    const QStringView all(text);
    for (qsizetype start = 0; start < all.size();) {
        qsizetype end = all.indexOf(u'\n', start);
        if (end < 0)
            end = all.size();
        const QStringView line = all.sliced(start, end - start);
        if (line.contains(u'$') || line.contains(QLatin1String("\\("))) {
            for (Span &s : scanSpans(line.toString())) {
                if (s.kind != int(SpanKind::Math))
                    continue;
                s.start += int(start);
                found.append(std::move(s));
            }
        }
        start = end + 1;
    }
    return found;
}

} // namespace

QString protectMath(const QString &text, QStringList *maths)
{
    if (!maths)
        return text;
    const QList<Span> spans = mathSpans(text);
    QString out;
    int pos = 0;
    bool any = false;
    for (const Span &s : spans) {
        if (!any) {
            out.reserve(text.size());
            any = true;
        }
        out += QStringView(text).mid(pos, s.start - pos);
        out += kMathMark;
        out += QLatin1Char('M');
        out += QString::number(maths->size());
        out += kMathMark;
        maths->append(s.text);
        pos = s.start + s.length;
    }
    if (!any)
        return text;
    out += QStringView(text).mid(pos);
    return out;
}

QString protectInline(const QString &text, QStringList *escapes, QStringList *maths)
{
    const int firstMath = maths ? int(maths->size()) : 0;
    const QString out = protectMath(protectEscapes(text, escapes), maths);
    if (maths && escapes) {
        for (int i = firstMath; i < maths->size(); ++i) {
            if ((*maths)[i].contains(kEscapeMark))
                (*maths)[i] = restoreEscapes((*maths)[i], *escapes);
        }
    }
    return out;
}

QString protectFootnoteDefinitions(const QString &text, QStringList *labels)
{
    if (!labels || !text.contains(QLatin1String("[^")))
        return text;
    static const QRegularExpression re = compiled(QStringLiteral(R"(^( {0,3})(\[\^[^\]\s]+\]):)"),
                                                  QRegularExpression::MultilineOption);
    QString out;
    out.reserve(text.size());
    int pos = 0;
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += QStringView(text).mid(pos, m.capturedStart(2) - pos);
        out += kFootnoteMark;
        out += QString::number(labels->size());
        out += kFootnoteMark;
        labels->append(m.captured(2));
        pos = int(m.capturedEnd(2));
    }
    out += QStringView(text).mid(pos);
    return out;
}

int escapePlaceholderAt(const QString &text, int position, int *length)
{
    if (position < 0 || position >= text.size() || text[position] != kEscapeMark)
        return -1;
    static const QRegularExpression re = compiled(QStringLiteral("\\x{2E2A}E(\\d+)\\x{2E2A}"));
    const QRegularExpressionMatch m = re.match(text,
                                               position,
                                               QRegularExpression::NormalMatch,
                                               QRegularExpression::AnchorAtOffsetMatchOption);
    if (!m.hasMatch())
        return -1;
    bool ok = false;
    const int index = m.captured(1).toInt(&ok);
    if (!ok)
        return -1;
    if (length)
        *length = int(m.capturedLength());
    return index;
}

QString restoreEscapes(const QString &text, const QStringList &escapes)
{
    if (!text.contains(kEscapeMark))
        return text;
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size();) {
        if (text[i] == kEscapeMark) {
            int length = 0;
            const int index = escapePlaceholderAt(text, i, &length);
            if (index >= 0 && index < escapes.size()) {
                out += escapes[index];
                i += length;
                continue;
            }
        }
        out += text[i];
        ++i;
    }
    return out;
}

QString unescapeRun(const QString &run)
{
    QString out;
    for (int i = 1; i < run.size(); i += 2)
        out += run[i];
    return out;
}

QString restoreMath(const QString &text, const QStringList &maths)
{
    if (!text.contains(kMathMark))
        return text;
    QString out = text;
    QList<QRegularExpressionMatch> found;
    auto it = mathPlaceholderPattern().globalMatch(text);
    while (it.hasNext())
        found.append(it.next());
    for (int i = found.size() - 1; i >= 0; --i) {
        const QRegularExpressionMatch &m = found[i];
        bool ok = false;
        const int index = m.captured(1).toInt(&ok);
        out.replace(m.capturedStart(),
                    m.capturedLength(),
                    ok && index >= 0 && index < maths.size() ? maths[index] : QString());
    }
    return out;
}

QString restoreFootnoteDefinitions(const QString &text, const QStringList &labels)
{
    if (labels.isEmpty() || !text.contains(kFootnoteMark))
        return text;
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size();) {
        if (text[i] == kFootnoteMark) {
            const int close = int(text.indexOf(kFootnoteMark, i + 1));
            if (close > i + 1) {
                const QStringView digits = QStringView(text).mid(i + 1, close - i - 1);
                bool allDigits = true;
                for (QChar c : digits)
                    allDigits = allDigits && c >= u'0' && c <= u'9';
                bool ok = false;
                const int index = allDigits ? digits.toInt(&ok) : -1;
                if (ok && index < labels.size()) {
                    out += labels[index];
                    i = close + 1;
                    continue;
                }
            }
        }
        out += text[i];
        ++i;
    }
    return out;
}

bool hasMathPlaceholders(const QString &text)
{
    return text.contains(kMathMark);
}

const QRegularExpression &mathPlaceholderPattern()
{
    static const QRegularExpression re = compiled(QStringLiteral("\\x{0001}M(\\d+)\\x{0001}"));
    return re;
}

QString splitSizeSuffix(const QString &text, int *width, int *height)
{
    if (width)
        *width = 0;
    if (height)
        *height = 0;
    const int bar = int(text.lastIndexOf(QLatin1Char('|')));
    if (bar < 0)
        return text;
    const QString suffix = text.mid(bar + 1).trimmed();
    auto readPositive = [](const QString &s, int *value) {
        bool allDigits = !s.isEmpty();
        for (QChar c : s)
            allDigits = allDigits && c >= u'0' && c <= u'9';
        bool ok = false;
        const int v = allDigits ? s.toInt(&ok) : 0;
        *value = v;
        return ok && v > 0;
    };
    const int x = int(suffix.indexOf(QLatin1Char('x')));
    if (x >= 1) {
        int w = 0;
        int h = 0;
        if (readPositive(suffix.left(x), &w) && readPositive(suffix.mid(x + 1), &h)) {
            if (width)
                *width = w;
            if (height)
                *height = h;
            return text.left(bar);
        }
    }
    int w = 0;
    if (readPositive(suffix, &w)) {
        if (width)
            *width = w;
        return text.left(bar);
    }
    return text;
}

QString altWithSize(const QString &alt, int width, int height)
{
    if (width <= 0)
        return alt;
    QString out = alt + QLatin1Char('|') + QString::number(width);
    if (height >= 1)
        out += QLatin1Char('x') + QString::number(height);
    return out;
}

QString headingAnchorId(int number)
{
    return QStringLiteral("mdh-%1").arg(number);
}

} // namespace mdext
