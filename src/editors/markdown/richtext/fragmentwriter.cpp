#include "editors/markdown/richtext/fragmentwriter.h"

#include "editors/markdown/dialect/mdext.h"
#include "editors/markdown/richtext/mdproperty.h"
#include "editors/markdown/services/admonition.h"
#include "editors/markdown/services/callout.h"

#include <QList>
#include <QRegularExpression>
#include <QTextCharFormat>
#include <QTextFragment>
#include <QTextImageFormat>

#include <cmath>

namespace wysiwyg {

namespace {

bool isAsciiPunct(QChar c)
{
    static const QString chars = QStringLiteral("!\"#$%&'()*+,-./:;<=>?@[\\]^_`{|}~");
    return chars.contains(c);
}

bool isWhite(QChar c)
{
    return c.isSpace() || c == kLineBreak;
}

bool isPunctOrSymbol(QChar c)
{
    return c.isPunct() || c.isSymbol();
}

QChar emphasisCharOf(const QTextCharFormat &f)
{
    const int code = f.intProperty(EmphasisChar);
    return code >= 1 ? QChar(code) : QChar(u'*');
}

bool isBold(const QTextCharFormat &f, bool suppressBold)
{
    return f.fontWeight() > 699 && !suppressBold;
}

// Bold innermost, then italic, then strike-out outermost.
QString wrapSpan(const QString &s, const QTextCharFormat &f, bool suppressBold)
{
    QString out = s;
    const QChar c = emphasisCharOf(f);
    if (isBold(f, suppressBold))
        out = QString(2, c) + out + QString(2, c);
    if (f.fontItalic())
        out = c + out + c;
    if (f.fontStrikeOut())
        out = QStringLiteral("~~") + out + QStringLiteral("~~");
    return out;
}

QString imageMarkdown(const QTextImageFormat &image)
{
    // A drawn formula or block that nothing marked for writing back is written as its source:
    // its resource name is no file a note could show.
    const QString math = image.stringProperty(MathSource);
    if (!math.isEmpty())
        return math;
    const QString fence = image.stringProperty(FenceSource);
    if (!fence.isEmpty()) {
        // Opening and closing lines reuse the note's own fence, so a body holding a shorter
        // fence does not end the block early.
        QString mark = image.stringProperty(QTextFormat::BlockCodeFence);
        if (mark.isEmpty())
            mark = QStringLiteral("```");
        return mark + image.stringProperty(FenceKind) + u'\n' + fence + u'\n' + mark;
    }
    QString alt = image.stringProperty(QTextFormat::ImageAltText);
    if (image.width() > 0 && !image.boolProperty(DisplayOnlyWidth)) {
        int w0 = 0;
        int h0 = 0;
        mdext::splitSizeSuffix(image.stringProperty(ImageSizeSuffix), &w0, &h0);
        const int w = int(std::round(image.width()));
        alt = h0 >= 1 && w == w0 ? mdext::altWithSize(alt, w0, h0) : mdext::altWithSize(alt, w, 0);
    }
    const QString title = image.stringProperty(QTextFormat::ImageTitle);
    return QStringLiteral("![%1](%2%3)")
        .arg(alt,
             linkDestination(image.name()),
             title.isEmpty() ? QString() : QStringLiteral(" \"%1\"").arg(title));
}

bool onlyLineBreaks(const QString &text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text) {
        if (c != kLineBreak)
            return false;
    }
    return true;
}

void markEmphasisRuns(const QString &text, QList<bool> &mask)
{
    struct Run
    {
        int start;
        int end;
    };
    QList<Run> openers;
    const int n = int(text.size());
    int i = 0;
    while (i < n) {
        const QChar ch = text[i];
        if (ch == u'\n' || ch == kLineBreak) {
            openers.clear();
            ++i;
            continue;
        }
        if (ch != u'*') {
            ++i;
            continue;
        }
        int j = i;
        while (j < n && text[j] == u'*')
            ++j;
        const QChar before = i > 0 ? text[i - 1] : QChar(u' ');
        const QChar after = j < n ? text[j] : QChar(u' ');
        const bool canOpen
            = !isWhite(after)
              && (!isPunctOrSymbol(after) || isWhite(before) || isPunctOrSymbol(before));
        const bool canClose
            = !isWhite(before)
              && (!isPunctOrSymbol(before) || isWhite(after) || isPunctOrSymbol(after));
        if (canClose && !openers.isEmpty()) {
            const Run opener = openers.takeLast();
            for (int k = opener.start; k < opener.end; ++k)
                mask[k] = true;
            for (int k = i; k < j; ++k)
                mask[k] = true;
        } else if (canOpen) {
            openers.append({i, j});
        }
        i = j;
    }
}

} // namespace

QString runMarkdown(bool suppressBold, const QTextCharFormat &f, const QString &t)
{
    if (f.boolProperty(SoftBreakSpace) && onlyLineBreaks(t))
        return QString(QStringLiteral(" ") + kLineBreak).repeated(t.size());
    if (f.hasProperty(HardBreakChar) && onlyLineBreaks(t)) {
        const QString mark
            = f.intProperty(HardBreakChar) == 92 ? QStringLiteral("\\") : QStringLiteral("  ");
        return QString(mark + kLineBreak).repeated(t.size());
    }
    if (f.hasProperty(RawSource)) {
        const QString raw = f.stringProperty(RawSource);
        const QString shown = f.hasProperty(DisplayText) ? f.stringProperty(DisplayText) : raw;
        const int kind = f.intProperty(SpanKind);
        const QString s = t == shown ? raw : regenerateSpan(kind, t, raw);
        if (kind == int(RunKind::CalloutHeader) || (kind >= 15 && kind <= 18))
            return s;
        return wrapSpan(s, f, suppressBold);
    }
    if (f.isImageFormat()) {
        // Equal images next to each other share one fragment: one picture per character.
        const QString one = imageMarkdown(f.toImageFormat());
        return one.repeated(qMax<qsizetype>(1, t.count(QChar::ObjectReplacementCharacter)));
    }
    if (t.isEmpty())
        return {};
    if (f.fontFixedPitch()) {
        int longest = 0;
        int run = 0;
        for (const QChar c : t) {
            run = c == u'`' ? run + 1 : 0;
            longest = qMax(longest, run);
        }
        const QString fence(longest + 1, u'`');
        const QString pad
            = t.startsWith(u'`') || t.endsWith(u'`') ? QStringLiteral(" ") : QString();
        return wrapSpan(fence + pad + t + pad + fence, f, suppressBold);
    }
    QString core = t;
    QString lead;
    QString trail;
    splitOuterSpace(core, lead, trail);
    if (core.isEmpty())
        return lead;
    const QChar c = emphasisCharOf(f);
    QString open;
    QString close;
    if (isBold(f, suppressBold)) {
        open += QString(2, c);
        close.prepend(QString(2, c));
    }
    if (f.fontItalic()) {
        open += c;
        close.prepend(c);
    }
    if (f.fontStrikeOut()) {
        open += QStringLiteral("~~");
        close.prepend(QStringLiteral("~~"));
    }
    if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript) {
        open += u'^';
        close.prepend(u'^');
    } else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript) {
        open += u'~';
        close.prepend(u'~');
    }
    return lead + open + escapeInline(core) + close + trail;
}

QString fragmentMarkdown(bool suppressBold, const QTextFragment &fragment)
{
    if (!fragment.isValid())
        return {};
    return runMarkdown(suppressBold, fragment.charFormat(), fragment.text());
}

QString escapeInline(const QString &text)
{
    const int n = int(text.size());
    QList<bool> mask(n, false);
    static const QRegularExpression strong(
        QStringLiteral(
            "(?<![A-Za-z0-9_])__(?=[^\\s_])[^\\n\\x{2028}]*?(?<=[^\\s_])__(?![A-Za-z0-9_])"),
        QRegularExpression::UseUnicodePropertiesOption);
    static const QRegularExpression single(
        QStringLiteral(
            "(?<![A-Za-z0-9_])_(?=[^\\s_])[^\\n\\x{2028}]*?(?<=[^\\s_])_(?![A-Za-z0-9_])"),
        QRegularExpression::UseUnicodePropertiesOption);
    if (text.contains(u'_')) {
        auto it = strong.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            const int s = int(m.capturedStart());
            const int e = int(m.capturedEnd());
            mask[s] = mask[s + 1] = mask[e - 1] = mask[e - 2] = true;
        }
        it = single.globalMatch(text);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            mask[int(m.capturedStart())] = true;
            mask[int(m.capturedEnd()) - 1] = true;
        }
    }
    if (text.contains(u'*'))
        markEmphasisRuns(text, mask);
    if (text.contains(u'`')) {
        QList<QPair<int, int>> runs;
        for (int i = 0; i < n;) {
            if (text[i] != u'`') {
                ++i;
                continue;
            }
            int j = i;
            while (j < n && text[j] == u'`')
                ++j;
            runs.append({i, j - i});
            i = j;
        }
        for (const auto &run : runs) {
            bool mark = run.second >= 3;
            for (int k = 0; !mark && k < runs.size(); ++k)
                mark = runs[k].first != run.first && runs[k].second == run.second;
            if (mark) {
                for (int k = run.first; k < run.first + run.second; ++k)
                    mask[k] = true;
            }
        }
    }
    QList<bool> keep(n, false);
    if (text.contains(u'$') || text.contains(u'\\')) {
        for (const mdext::Span &span : mdext::scanSpans(text)) {
            if (span.kind != int(mdext::SpanKind::Math))
                continue;
            for (int k = span.start; k < span.start + span.length; ++k)
                keep[k] = true;
        }
    }
    QString out;
    out.reserve(n + 8);
    for (int i = 0; i < n; ++i) {
        const QChar x = text[i];
        const bool needsEscape = x == u'\\' && (i == n - 1 || isAsciiPunct(text[i + 1]));
        if (!keep[i] && (needsEscape || mask[i]))
            out += u'\\';
        out += x;
    }
    return out;
}

QString linkDestination(const QString &destination)
{
    bool plain = true;
    for (const QChar c : destination) {
        if (c.isSpace() || c == u'<' || c == u'>') {
            plain = false;
            break;
        }
    }
    if (plain)
        return destination;
    QString d = destination;
    d.replace(u'<', QStringLiteral("%3C"));
    d.replace(u'>', QStringLiteral("%3E"));
    return u'<' + d + u'>';
}

QString regenerateSpan(int kind, const QString &text, const QString &raw)
{
    switch (RunKind(kind)) {
    case RunKind::Highlight:
        return QStringLiteral("==") + text + QStringLiteral("==");
    case RunKind::Superscript:
        return u'^' + text + u'^';
    case RunKind::Subscript:
        return u'~' + text + u'~';
    case RunKind::CalloutHeader: {
        if (callout::parseHeader(text).matched)
            return text;
        const callout::Header header = callout::parseHeader(raw);
        if (!header.matched)
            return text;
        return QStringLiteral("[!%1] %2").arg(header.type, text);
    }
    case RunKind::FootnoteRef:
        return QStringLiteral("[^") + text + u']';
    case RunKind::ContainerOpen: {
        if (admonition::parseOpening(text).matched)
            return text;
        const admonition::Opening opening = admonition::parseOpening(raw);
        if (!opening.matched || opening.isDetails)
            return text;
        return QStringLiteral(":::%1 %2").arg(opening.type.toLower(), text);
    }
    case RunKind::ContainerClose: {
        const QString trimmed = text.trimmed();
        if (admonition::isClosing(trimmed))
            return text;
        if (trimmed.isEmpty())
            return raw;
        return raw + kLineBreak + trimmed;
    }
    case RunKind::HtmlTag: {
        static const QRegularExpression tag(QStringLiteral("^<([A-Za-z]+)"));
        const QRegularExpressionMatch m = tag.match(raw);
        if (!m.hasMatch())
            return text;
        return QStringLiteral("<%1>%2</%1>").arg(m.captured(1), text);
    }
    default:
        return text;
    }
}

void splitOuterSpace(QString &core, QString &lead, QString &trail)
{
    lead.clear();
    trail.clear();
    int start = 0;
    while (start < core.size() && isWhite(core[start]))
        ++start;
    if (start == core.size()) {
        lead = core;
        core.clear();
        return;
    }
    int end = int(core.size());
    while (end > start && isWhite(core[end - 1]))
        --end;
    lead = core.left(start);
    trail = core.mid(end);
    core = core.mid(start, end - start);
}

int inlineKindForMarker(const QString &marker)
{
    if (marker == QLatin1String("=="))
        return int(RunKind::Highlight);
    if (marker == QLatin1String("^"))
        return int(RunKind::Superscript);
    if (marker == QLatin1String("~"))
        return int(RunKind::Subscript);
    return 0;
}

QString markerForInlineKind(int kind)
{
    switch (RunKind(kind)) {
    case RunKind::Highlight:
        return QStringLiteral("==");
    case RunKind::Superscript:
        return QStringLiteral("^");
    case RunKind::Subscript:
        return QStringLiteral("~");
    default:
        return {};
    }
}

QString singleMarkerFor(const QTextCharFormat &format, bool suppressBold)
{
    int count = 0;
    QString marker;
    if (format.fontFixedPitch()) {
        ++count;
        marker = QStringLiteral("`");
    }
    if (isBold(format, suppressBold)) {
        ++count;
        marker = QStringLiteral("**");
    }
    if (format.fontItalic()) {
        ++count;
        marker = QStringLiteral("*");
    }
    if (format.fontStrikeOut()) {
        ++count;
        marker = QStringLiteral("~~");
    }
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript
        || format.verticalAlignment() == QTextCharFormat::AlignSubScript) {
        ++count;
        marker.clear();
    }
    return count == 1 ? marker : QString();
}

QString stripImageSize(const QString &alt, int &width)
{
    return mdext::splitSizeSuffix(alt, &width, nullptr);
}

} // namespace wysiwyg
