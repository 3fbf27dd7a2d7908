#include "editors/markdown/services/mdclip.h"

#include "editors/markdown/dialect/mdext.h"
#include "platform/nativefs.h"

#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace mdclip {

namespace {

constexpr int kMaxAddressLength = 2048;

struct Range
{
    int start = 0;
    int end = 0;
};

QList<Range> protectedRanges(const QString &text)
{
    QList<Range> ranges;
    mdext::FenceState fence;
    int offset = 0;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        const int length = int(line.size());
        if (mdext::fenceStep(fence, line) != 0) {
            ranges.append({offset, offset + length});
        } else if (line.contains(QLatin1String("!["))) {
            for (const mdext::Span &span : mdext::scanSpans(line)) {
                if (span.kind == int(mdext::SpanKind::Code))
                    ranges.append({offset + span.start, offset + span.start + span.length});
            }
        }
        offset += length + 1;
    }
    return ranges;
}

bool isProtected(const QList<Range> &ranges, int position)
{
    for (const Range &r : ranges) {
        if (position >= r.start && position < r.end)
            return true;
    }
    return false;
}

QString localPathOf(const QString &destination)
{
    static const QRegularExpression drive(QStringLiteral(R"(^[A-Za-z]:[\\/])"));
    if (destination.startsWith(QLatin1String("file:"), Qt::CaseInsensitive))
        return QUrl(destination).toLocalFile();
    if (drive.match(destination).hasMatch() || nativefs::isLocalAbsolutePath(destination))
        return destination;
    return {};
}

} // namespace

QString urlFromText(const QString &text)
{
    static const QStringList prefixes = {QStringLiteral("http://"),
                                         QStringLiteral("https://"),
                                         QStringLiteral("ftp://"),
                                         QStringLiteral("ftps://"),
                                         QStringLiteral("mailto:"),
                                         QStringLiteral("file:///")};
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > kMaxAddressLength)
        return {};
    for (QChar c : t) {
        if (c.isSpace())
            return {};
    }
    for (const QString &prefix : prefixes) {
        if (t.startsWith(prefix, Qt::CaseInsensitive))
            return t.size() > prefix.size() ? t : QString();
    }
    return {};
}

QString markdownLink(const QString &text, const QString &destination)
{
    QString escaped;
    escaped.reserve(text.size());
    for (QChar c : text) {
        if (c == u'[' || c == u']')
            escaped.append(QLatin1Char('\\'));
        escaped.append(c);
    }
    const bool wrap
        = destination.contains(QLatin1Char('(')) || destination.contains(QLatin1Char(')'));
    return QStringLiteral("[%1](%2)").arg(escaped, wrap ? u'<' + destination + u'>' : destination);
}

bool looksLikeMarkdown(const QString &text)
{
    static const QRegularExpression blocks(
        QStringLiteral(
            R"(^(?:\s{0,3})(?:#{1,6} \S|>\s|[-*+] \S|\d{1,9}[.)] \S|```|~~~|(?:-{3,}|\*{3,}|_{3,})$))"),
        QRegularExpression::MultilineOption);
    static const QRegularExpression alignmentRow(QStringLiteral(R"(^\s*\|?(?:\s*:?-{3,}:?\s*\|)+)"),
                                                 QRegularExpression::MultilineOption);
    static const QRegularExpression inlineMarkup(
        QStringLiteral(R"(\*\*\S|__\S|~~\S|`[^`\n]+`|!?\[[^\]\n]*\]\([^)\n]*\)|\[\[[^\]\n]+\]\])"));
    if (text.isEmpty())
        return false;
    return blocks.match(text).hasMatch() || alignmentRow.match(text).hasMatch()
           || inlineMarkup.match(text).hasMatch();
}

QString rewriteImageTargets(const QString &markdown, const ImageAdopter &adopt)
{
    static const QRegularExpression image(QStringLiteral(R"(!\[([^\]]*)\]\((<[^>]+>|[^)\s]+)\))"));
    if (!adopt || !markdown.contains(QLatin1String("![")))
        return markdown;
    const QList<Range> ranges = protectedRanges(markdown);
    QString out;
    int copied = 0;
    bool changed = false;
    QRegularExpressionMatchIterator it = image.globalMatch(markdown);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const int start = int(m.capturedStart(0));
        if (isProtected(ranges, start))
            continue;
        QString destination = m.captured(2);
        if (destination.startsWith(QLatin1Char('<')))
            destination = destination.mid(1, destination.size() - 2);
        const QString local = localPathOf(destination);
        if (local.isEmpty())
            continue;
        QString adopted = adopt(local);
        if (adopted.isEmpty())
            continue;
        if (adopted.contains(QLatin1Char(' ')) || adopted.contains(QLatin1Char('('))
            || adopted.contains(QLatin1Char(')')))
            adopted = u'<' + adopted + u'>';
        out += QStringView(markdown).mid(copied, start - copied);
        out += QStringLiteral("![%1](%2)").arg(m.captured(1), adopted);
        copied = int(m.capturedEnd(0));
        changed = true;
    }
    if (!changed)
        return markdown;
    out += QStringView(markdown).mid(copied);
    return out;
}

} // namespace mdclip
