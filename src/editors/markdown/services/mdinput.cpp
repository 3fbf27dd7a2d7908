#include "editors/markdown/services/mdinput.h"

#include <QRegularExpression>

namespace mdinput {

namespace {

using RE = QRegularExpression;

struct Patterns
{
    RE heading{QStringLiteral(R"(^ {0,3}(#{1,6}) {1,3}(\S)$)")};
    RE bullet{QStringLiteral(R"(^ {0,3}([-*+]) {1,3}(\S?)$)")};
    RE ordered{QStringLiteral(R"(^ {0,3}(\d{1,9})[.)] {1,3}(\S?)$)")};
    RE quotation{QStringLiteral(R"(^ {0,3}> {1,3}(\S?)$)")};
    RE task{QStringLiteral(R"(^ {0,3}(?:[-*+] {1,3})?\[([ xX])\] {1,3}(\S?)$)")};
    RE thematicBreak{QStringLiteral(R"(^(-{3,}|\*{3,}|_{3,})$)")};
    RE codeFence{QStringLiteral(R"(^(?:```|~~~)([A-Za-z0-9_+#.\-]*)$)")};
    RE link{QStringLiteral(R"((!?)\[([^\]\n]*)\]\(([^)\n]*)\)$)")};
};

const Patterns &patterns()
{
    static const Patterns p;
    return p;
}

Rule wholeText(const QString &text, int kind)
{
    Rule r;
    r.kind = kind;
    r.length = int(text.size());
    return r;
}

Rule blockRule(const QString &text, bool withHeading)
{
    const Patterns &p = patterns();
    QRegularExpressionMatch m;
    if (withHeading && (m = p.heading.match(text)).hasMatch()) {
        Rule r = wholeText(text, Heading);
        r.number = int(m.capturedLength(1));
        r.text = m.captured(2);
        return r;
    }
    if ((m = p.bullet.match(text)).hasMatch()) {
        Rule r = wholeText(text, BulletItem);
        r.text = m.captured(2);
        return r;
    }
    if ((m = p.ordered.match(text)).hasMatch()) {
        Rule r = wholeText(text, OrderedItem);
        r.number = m.captured(1).toInt();
        r.text = m.captured(2);
        return r;
    }
    if ((m = p.quotation.match(text)).hasMatch()) {
        Rule r = wholeText(text, Quotation);
        r.text = m.captured(1);
        return r;
    }
    if ((m = p.task.match(text)).hasMatch()) {
        Rule r = wholeText(text, TaskItem);
        r.number = m.captured(1) == QLatin1String(" ") ? 0 : 1;
        r.text = m.captured(2);
        return r;
    }
    return {};
}

Rule enterRule(const QString &text)
{
    if (patterns().thematicBreak.match(text).hasMatch())
        return wholeText(text, ThematicBreak);
    const QRegularExpressionMatch m = patterns().codeFence.match(text);
    if (m.hasMatch()) {
        Rule r = wholeText(text, CodeFence);
        r.extra = m.captured(1);
        return r;
    }
    return {};
}

Rule linkRule(const QString &text)
{
    const QRegularExpressionMatch m = patterns().link.match(text);
    if (!m.hasMatch() || m.captured(3).trimmed().isEmpty())
        return {};
    Rule r;
    r.kind = m.captured(1) == QLatin1String("!") ? Image : Link;
    r.start = int(m.capturedStart(0));
    r.length = int(text.size()) - r.start;
    r.text = m.captured(2);
    r.extra = m.captured(3).trimmed();
    return r;
}

bool runAt(const QString &text, int p, QChar marker, int n)
{
    for (int i = p; i < p + n; ++i) {
        if (text[i] != marker)
            return false;
    }
    return true;
}

} // namespace

int findOpeningRun(const QString &text, QChar marker, int markerLength)
{
    const int n = markerLength;
    const int length = int(text.size());
    if (length < 2 * n + 1)
        return -1;
    // The closing run must be exactly n markers long.
    if (!runAt(text, length - n, marker, n) || text[length - n - 1] == marker)
        return -1;
    for (int p = length - 2 * n; p >= 0; --p) {
        if (!runAt(text, p, marker, n))
            continue;
        if ((p > 0 && text[p - 1] == marker) || text[p + n] == marker)
            continue;
        if (QStringView(text).mid(p + n, length - n - (p + n)).trimmed().isEmpty())
            continue;
        return p;
    }
    return -1;
}

Rule inlineRule(const QString &text, QChar marker, int markerLength, int kind, bool wordBoundary)
{
    const int p = findOpeningRun(text, marker, markerLength);
    if (p < 0)
        return {};
    // An underscore inside a word never formats.
    if (wordBoundary && p > 0) {
        const QChar before = text[p - 1];
        if (before.isLetterOrNumber() || before == u'_')
            return {};
    }
    Rule r;
    r.kind = kind;
    r.start = p;
    r.length = int(text.size()) - p;
    r.text = text.mid(p + markerLength, int(text.size()) - markerLength - (p + markerLength));
    return r;
}

Rule matchRule(const QString &text, QChar typed)
{
    if (text.isEmpty())
        return {};
    if (typed == u'\n' || typed == u'\r')
        return enterRule(text);
    if (typed == u')')
        return linkRule(text);
    if (typed == u' ')
        return blockRule(text, false);
    if (typed.isSpace())
        return {};
    const Rule block = blockRule(text, true);
    if (block.kind != None)
        return block;
    switch (typed.unicode()) {
    case u'*': {
        const Rule bold = inlineRule(text, typed, 2, Bold, false);
        return bold.kind != None ? bold : inlineRule(text, typed, 1, Italic, false);
    }
    case u'_': {
        const Rule bold = inlineRule(text, typed, 2, Bold, true);
        return bold.kind != None ? bold : inlineRule(text, typed, 1, Italic, true);
    }
    case u'`':
        return inlineRule(text, typed, 1, InlineCode, false);
    case u'~':
        return inlineRule(text, typed, 2, Strike, false);
    default:
        return {};
    }
}

} // namespace mdinput
