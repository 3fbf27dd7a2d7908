#include "documents/readers/mdbuild.h"

#include <QRegularExpression>

namespace mdbuild {

namespace {

bool inEscapeSet(QChar c)
{
    switch (c.unicode()) {
    case '\\':
    case '`':
    case '*':
    case '_':
    case '[':
    case ']':
    case '<':
        return true;
    default:
        return false;
    }
}

bool isPunctOrSymbol(QChar c)
{
    return c.isPunct() || c.isSymbol();
}

const QRegularExpression &blockStartPattern()
{
    // No options: "^" anchors at the start of the whole text only.
    static const QRegularExpression re(QStringLiteral(R"(^(\s*)([#>*+-]|(\d{1,9})([.)]))(\s|$))"));
    return re;
}

} // namespace

QString escapeInline(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (inEscapeSet(c))
            out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

QString escapeBlockStart(const QString &text)
{
    const QRegularExpressionMatch m = blockStartPattern().match(text);
    if (!m.hasMatch())
        return text;
    const QString rest = text.mid(m.capturedEnd(2));
    if (m.capturedLength(3) == 0)
        return m.captured(1) + QLatin1Char('\\') + m.captured(2) + rest;
    return m.captured(1) + m.captured(3) + QLatin1Char('\\') + m.captured(4) + rest;
}

QString wrapRun(const QString &text, const RunStyle &style, QChar prev, QChar next)
{
    if (text.isEmpty() || style.isPlain())
        return text;
    const qsizetype size = text.size();
    qsizetype start = 0;
    while (start < size && text.at(start).isSpace())
        ++start;
    if (start == size)
        return text;
    qsizetype end = size;
    while (end > start && text.at(end - 1).isSpace())
        --end;

    if (!style.code) {
        bool onlyPunct = true;
        for (qsizetype i = start; i < end && onlyPunct; ++i)
            onlyPunct = isPunctOrSymbol(text.at(i));
        if (onlyPunct)
            return text;
        // An emphasis marker between a letter and punctuation is not read as emphasis, so such
        // punctuation stays outside the markers. The run holds a non-punctuation character, so
        // start and end never cross.
        if (style.bold || style.italic || style.strike) {
            if (start == 0 && prev.isLetterOrNumber()) {
                while (start < end && isPunctOrSymbol(text.at(start)))
                    ++start;
            }
            if (end == size && next.isLetterOrNumber()) {
                while (end > start && isPunctOrSymbol(text.at(end - 1)))
                    --end;
            }
        }
    }

    QString core = text.mid(start, end - start);
    if (style.code) {
        int longest = 0;
        int run = 0;
        for (QChar c : core) {
            run = c == u'`' ? run + 1 : 0;
            longest = qMax(longest, run);
        }
        const QString fence(longest + 1, QLatin1Char('`'));
        const QString pad
            = core.startsWith(u'`') || core.endsWith(u'`') ? QStringLiteral(" ") : QString();
        core = fence + pad + core + pad + fence;
    }
    if (style.verticalAlign > 0)
        core = QLatin1Char('^') + core + QLatin1Char('^');
    else if (style.verticalAlign < 0)
        core = QLatin1Char('~') + core + QLatin1Char('~');
    if (style.strike)
        core = QLatin1String("~~") + core + QLatin1String("~~");
    if (style.italic)
        core = QLatin1Char('*') + core + QLatin1Char('*');
    if (style.bold)
        core = QLatin1String("**") + core + QLatin1String("**");
    return text.left(start) + core + text.mid(end);
}

QString formatRun(const QString &text, const RunStyle &style, QChar prev, QChar next)
{
    // A code span shows backslashes literally, so its text goes in unescaped.
    return wrapRun(style.code ? text : escapeInline(text), style, prev, next);
}

QChar nextRunChar(const QString &nextText, const RunStyle &nextStyle, bool nextRaw)
{
    if (nextText.isEmpty())
        return QLatin1Char(' ');
    const QChar first = nextText.at(0);
    if (nextRaw || nextStyle.isPlain() || first.isSpace())
        return first;
    // Stands for the opening marker the next run will get; every marker is punctuation.
    return QLatin1Char('*');
}

QString imagePlaceholder(const QString &description)
{
    if (description.isEmpty())
        return QStringLiteral("*[imagem]*");
    return QStringLiteral("*[imagem: %1]*").arg(description);
}

QString imageAltPlaceholder(const QString &alt)
{
    const QString simplified = alt.simplified();
    if (simplified.isEmpty())
        return QStringLiteral("*[imagem]*");
    return imagePlaceholder(escapeInline(simplified));
}

} // namespace mdbuild
