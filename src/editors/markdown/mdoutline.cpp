#include "editors/markdown/mdoutline.h"

#include "app/text/frontmatter.h"
#include "editors/markdown/dialect/mdext.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>
#include <iterator>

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

// Characters whose full case folding is more than one character (Unicode 14 CaseFolding.txt,
// status F); every other character folds to its simple folding.
struct FullFold
{
    char16_t from;
    char16_t to[3];
};

constexpr FullFold kFullFolds[] = {
    {0x00DF, {0x0073, 0x0073}},         {0x0130, {0x0069, 0x0307}},
    {0x0149, {0x02BC, 0x006E}},         {0x01F0, {0x006A, 0x030C}},
    {0x0390, {0x03B9, 0x0308, 0x0301}}, {0x03B0, {0x03C5, 0x0308, 0x0301}},
    {0x0587, {0x0565, 0x0582}},         {0x1E96, {0x0068, 0x0331}},
    {0x1E97, {0x0074, 0x0308}},         {0x1E98, {0x0077, 0x030A}},
    {0x1E99, {0x0079, 0x030A}},         {0x1E9A, {0x0061, 0x02BE}},
    {0x1E9E, {0x0073, 0x0073}},         {0x1F50, {0x03C5, 0x0313}},
    {0x1F52, {0x03C5, 0x0313, 0x0300}}, {0x1F54, {0x03C5, 0x0313, 0x0301}},
    {0x1F56, {0x03C5, 0x0313, 0x0342}}, {0x1F80, {0x1F00, 0x03B9}},
    {0x1F81, {0x1F01, 0x03B9}},         {0x1F82, {0x1F02, 0x03B9}},
    {0x1F83, {0x1F03, 0x03B9}},         {0x1F84, {0x1F04, 0x03B9}},
    {0x1F85, {0x1F05, 0x03B9}},         {0x1F86, {0x1F06, 0x03B9}},
    {0x1F87, {0x1F07, 0x03B9}},         {0x1F88, {0x1F00, 0x03B9}},
    {0x1F89, {0x1F01, 0x03B9}},         {0x1F8A, {0x1F02, 0x03B9}},
    {0x1F8B, {0x1F03, 0x03B9}},         {0x1F8C, {0x1F04, 0x03B9}},
    {0x1F8D, {0x1F05, 0x03B9}},         {0x1F8E, {0x1F06, 0x03B9}},
    {0x1F8F, {0x1F07, 0x03B9}},         {0x1F90, {0x1F20, 0x03B9}},
    {0x1F91, {0x1F21, 0x03B9}},         {0x1F92, {0x1F22, 0x03B9}},
    {0x1F93, {0x1F23, 0x03B9}},         {0x1F94, {0x1F24, 0x03B9}},
    {0x1F95, {0x1F25, 0x03B9}},         {0x1F96, {0x1F26, 0x03B9}},
    {0x1F97, {0x1F27, 0x03B9}},         {0x1F98, {0x1F20, 0x03B9}},
    {0x1F99, {0x1F21, 0x03B9}},         {0x1F9A, {0x1F22, 0x03B9}},
    {0x1F9B, {0x1F23, 0x03B9}},         {0x1F9C, {0x1F24, 0x03B9}},
    {0x1F9D, {0x1F25, 0x03B9}},         {0x1F9E, {0x1F26, 0x03B9}},
    {0x1F9F, {0x1F27, 0x03B9}},         {0x1FA0, {0x1F60, 0x03B9}},
    {0x1FA1, {0x1F61, 0x03B9}},         {0x1FA2, {0x1F62, 0x03B9}},
    {0x1FA3, {0x1F63, 0x03B9}},         {0x1FA4, {0x1F64, 0x03B9}},
    {0x1FA5, {0x1F65, 0x03B9}},         {0x1FA6, {0x1F66, 0x03B9}},
    {0x1FA7, {0x1F67, 0x03B9}},         {0x1FA8, {0x1F60, 0x03B9}},
    {0x1FA9, {0x1F61, 0x03B9}},         {0x1FAA, {0x1F62, 0x03B9}},
    {0x1FAB, {0x1F63, 0x03B9}},         {0x1FAC, {0x1F64, 0x03B9}},
    {0x1FAD, {0x1F65, 0x03B9}},         {0x1FAE, {0x1F66, 0x03B9}},
    {0x1FAF, {0x1F67, 0x03B9}},         {0x1FB2, {0x1F70, 0x03B9}},
    {0x1FB3, {0x03B1, 0x03B9}},         {0x1FB4, {0x03AC, 0x03B9}},
    {0x1FB6, {0x03B1, 0x0342}},         {0x1FB7, {0x03B1, 0x0342, 0x03B9}},
    {0x1FBC, {0x03B1, 0x03B9}},         {0x1FC2, {0x1F74, 0x03B9}},
    {0x1FC3, {0x03B7, 0x03B9}},         {0x1FC4, {0x03AE, 0x03B9}},
    {0x1FC6, {0x03B7, 0x0342}},         {0x1FC7, {0x03B7, 0x0342, 0x03B9}},
    {0x1FCC, {0x03B7, 0x03B9}},         {0x1FD2, {0x03B9, 0x0308, 0x0300}},
    {0x1FD3, {0x03B9, 0x0308, 0x0301}}, {0x1FD6, {0x03B9, 0x0342}},
    {0x1FD7, {0x03B9, 0x0308, 0x0342}}, {0x1FE2, {0x03C5, 0x0308, 0x0300}},
    {0x1FE3, {0x03C5, 0x0308, 0x0301}}, {0x1FE4, {0x03C1, 0x0313}},
    {0x1FE6, {0x03C5, 0x0342}},         {0x1FE7, {0x03C5, 0x0308, 0x0342}},
    {0x1FF2, {0x1F7C, 0x03B9}},         {0x1FF3, {0x03C9, 0x03B9}},
    {0x1FF4, {0x03CE, 0x03B9}},         {0x1FF6, {0x03C9, 0x0342}},
    {0x1FF7, {0x03C9, 0x0342, 0x03B9}}, {0x1FFC, {0x03C9, 0x03B9}},
    {0xFB00, {0x0066, 0x0066}},         {0xFB01, {0x0066, 0x0069}},
    {0xFB02, {0x0066, 0x006C}},         {0xFB03, {0x0066, 0x0066, 0x0069}},
    {0xFB04, {0x0066, 0x0066, 0x006C}}, {0xFB05, {0x0073, 0x0074}},
    {0xFB06, {0x0073, 0x0074}},         {0xFB13, {0x0574, 0x0576}},
    {0xFB14, {0x0574, 0x0565}},         {0xFB15, {0x0574, 0x056B}},
    {0xFB16, {0x057E, 0x0576}},         {0xFB17, {0x0574, 0x056D}},
};

// Full Unicode case folding, as the comparison of heading titles needs ("Straße" = "STRASSE").
QString fullCaseFold(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const auto *hit = std::lower_bound(
            std::begin(kFullFolds), std::end(kFullFolds), u, [](const FullFold &f, char16_t v) {
                return f.from < v;
            });
        if (hit != std::end(kFullFolds) && hit->from == u) {
            for (char16_t t : hit->to) {
                if (t)
                    out += QChar(t);
            }
        } else {
            out += c;
        }
    }
    // Surrogate pairs and the rest fold by Qt's simple folding.
    return out.toCaseFolded();
}

QString foldKey(const QString &title)
{
    return fullCaseFold(title.trimmed());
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

} // namespace

bool scanLine(
    mdext::FenceState &fence, const QString *previous, const QString &line, int index, Heading &out)
{
    if (mdext::fenceStep(fence, line) != 0)
        return false;
    // Most lines are neither: a title line holds a '#', an underline starts with '=' or '-'.
    qsizetype lead = 0;
    while (lead < line.size() && (line[lead] == u' ' || line[lead] == u'\t'))
        ++lead;
    if (!line.contains(u'#') && (lead == line.size() || (line[lead] != u'=' && line[lead] != u'-')))
        return false;

    // The front matter's closing line is no title.
    const QRegularExpressionMatch underline
        = previous ? setextUnderline().match(line) : QRegularExpressionMatch();
    if (underline.hasMatch() && !previous->trimmed().isEmpty()
        && !setextBlocker().match(*previous).hasMatch() && !mdext::isFenceLine(*previous)) {
        const int level = underline.captured(1).startsWith(QLatin1Char('=')) ? 1 : 2;
        out = {level, previous->trimmed(), index - 1};
        return true;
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
        return false;
    QString title = atx.captured(2);
    title.remove(closingSequence());
    out = {int(atx.captured(1).size()), title.trimmed(), index};
    return true;
}

namespace {

QList<Heading> headingsOf(const QString &text, const QStringList &lines)
{
    QList<Heading> out;
    const int first = frontmatter::blockLineCount(text);
    mdext::FenceState fence;
    Heading heading;
    for (int i = first; i < lines.size(); ++i) {
        if (scanLine(fence, i > first ? &lines[i - 1] : nullptr, lines[i], i, heading))
            out.append(heading);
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

QList<Heading> fromDocument(const QTextDocument *document)
{
    QList<Heading> out;
    if (!document)
        return out;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const int level = block.blockFormat().headingLevel();
        if (level <= 0)
            continue;
        Heading heading;
        heading.level = qBound(1, level, 6);
        heading.title = block.text();
        // The formatted document's blocks carry the source line they came from.
        const QVariant line = block.blockFormat().property(QTextFormat::UserProperty + 110);
        heading.line = line.isValid() ? line.toInt() : -1;
        out.append(heading);
    }
    return out;
}

} // namespace mdoutline
