#include "editors/markdown/mdoutline.h"

#include "app/text/frontmatter.h"
#include "editors/markdown/dialect/mdext.h"

#include <QRegularExpression>
#include <QStringList>

namespace mdoutline {

namespace {

const QRegularExpression &setextUnderline()
{
    static const QRegularExpression re(QStringLiteral(R"(^[ \t]{0,3}(=+|-+)[ \t]*$)"));
    return re;
}

// A line that cannot be the title of a setext heading: a list item, an ATX heading, a quote
// or a table row.
const QRegularExpression &setextBlocker()
{
    static const QRegularExpression re(
        QStringLiteral(R"(^[ \t]{0,3}(?:[-*+][ \t]|#{1,6}[ \t]|[>|]|\d{1,9}[.)][ \t]))"));
    return re;
}

const QRegularExpression &quotePrefix()
{
    static const QRegularExpression re(QStringLiteral(R"(^[ \t]{0,3}(?:>[ \t]?)+)"));
    return re;
}

const QRegularExpression &listMarker()
{
    static const QRegularExpression re(QStringLiteral(R"(^[ \t]{0,3}(?:[-*+]|\d{1,9}[.)])[ \t]+)"));
    return re;
}

const QRegularExpression &atxHeading()
{
    static const QRegularExpression re(QStringLiteral(R"(^[ ]{0,3}(#{1,6})(?:[ \t]+(.*))?$)"));
    return re;
}

const QRegularExpression &closingSequence()
{
    static const QRegularExpression re(QStringLiteral(R"((?:^|[ \t]+)#+[ \t]*$)"));
    return re;
}

// Lines of the text split at "\n"; a CR of a CRLF line ending is no part of the line.
QStringList linesOf(const QString &text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}

QString foldKey(const QString &title)
{
    return title.trimmed().toCaseFolded();
}

QString sectionOf(const QStringList &lines, const QList<Heading> &outline, int position)
{
    if (position < 0 || position >= outline.size())
        return QString();
    const int start = qMin(outline[position].line, int(lines.size()));
    int end = int(lines.size());
    for (int k = position + 1; k < outline.size(); ++k) {
        if (outline[k].level <= outline[position].level) {
            end = qMin(outline[k].line, int(lines.size()));
            break;
        }
    }
    return lines.mid(start, qMax(end - start, 0)).join(QLatin1Char('\n')).trimmed();
}

QList<Heading> headingsOf(const QString &text, const QStringList &lines)
{
    QList<Heading> out;
    const int first = frontmatter::blockLineCount(text);
    mdext::FenceState fence;
    for (int i = first; i < lines.size(); ++i) {
        const QString &line = lines[i];
        if (mdext::fenceStep(fence, line) != 0)
            continue;

        const QRegularExpressionMatch underline = setextUnderline().match(line);
        // The front matter's closing line is no title.
        if (underline.hasMatch() && i > first) {
            const QString &previous = lines[i - 1];
            if (!previous.trimmed().isEmpty() && !setextBlocker().match(previous).hasMatch()
                && !mdext::isFenceLine(previous)) {
                const int level = underline.captured(1).startsWith(QLatin1Char('=')) ? 1 : 2;
                out.append({level, previous.trimmed(), i - 1});
                continue;
            }
        }

        QString rest = line;
        for (;;) {
            const qsizetype before = rest.size();
            rest.remove(quotePrefix());
            rest.remove(listMarker());
            if (rest.size() == before)
                break;
        }
        const QRegularExpressionMatch atx = atxHeading().match(rest);
        if (!atx.hasMatch())
            continue;
        QString title = atx.captured(2);
        title.remove(closingSequence());
        out.append({int(atx.captured(1).size()), title.trimmed(), i});
    }
    return out;
}

} // namespace

QList<Heading> headings(const QString &text)
{
    return headingsOf(text, linesOf(text));
}

int headingAt(const QList<Heading> &outline, int line)
{
    int found = -1;
    for (int i = 0; i < outline.size() && outline[i].line <= line; ++i)
        found = i;
    return found;
}

int find(const QList<Heading> &outline, const QString &reference)
{
    const QStringList parts = reference.split(QLatin1Char('#'), Qt::SkipEmptyParts);
    if (parts.isEmpty() || outline.isEmpty())
        return -1;
    int begin = 0;
    int end = int(outline.size());
    int minLevel = 0;
    int match = -1;
    for (const QString &part : parts) {
        const QString key = foldKey(part);
        if (key.isEmpty() || begin >= end)
            return -1;
        match = -1;
        for (int i = begin; i < end; ++i) {
            if (outline[i].level > minLevel && foldKey(outline[i].title) == key) {
                match = i;
                break;
            }
        }
        if (match < 0)
            return -1;
        minLevel = outline[match].level;
        begin = match + 1;
        end = int(outline.size());
        for (int k = match + 1; k < outline.size(); ++k) {
            if (outline[k].level <= minLevel) {
                end = k;
                break;
            }
        }
    }
    return match;
}

int headingLine(const QString &text, const QString &reference)
{
    const QList<Heading> outline = headings(text);
    const int position = find(outline, reference);
    return position < 0 ? -1 : outline[position].line;
}

QString sectionText(const QString &text, int position)
{
    const QStringList lines = linesOf(text);
    return sectionOf(lines, headingsOf(text, lines), position);
}

QString sectionByRef(const QString &text, const QString &reference)
{
    const QStringList lines = linesOf(text);
    const QList<Heading> outline = headingsOf(text, lines);
    const int position = find(outline, reference);
    return position < 0 ? QString() : sectionOf(lines, outline, position);
}

} // namespace mdoutline
