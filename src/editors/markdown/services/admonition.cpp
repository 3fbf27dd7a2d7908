#include "editors/markdown/services/admonition.h"

#include <QRegularExpression>
#include <QSet>

namespace admonition {

namespace {

bool isBlank(const QString &line)
{
    return line.trimmed().isEmpty();
}

} // namespace

Opening parseOpening(const QString &line)
{
    static const QRegularExpression container(
        QStringLiteral(R"(^:::[ \t]*([A-Za-z][A-Za-z0-9_-]*)[ \t]*(?:\[(.*)\]|(.*))$)"));
    static const QRegularExpression details(
        QStringLiteral(R"(^<details\b[^>]*>[ \t]*(?:<summary\b[^>]*>(.*?)</summary>)?)"),
        QRegularExpression::CaseInsensitiveOption);
    Opening o;
    QRegularExpressionMatch m = container.match(line);
    if (m.hasMatch()) {
        o.matched = true;
        o.text = m.captured(0);
        o.type = m.captured(1).toUpper();
        o.title = (m.hasCaptured(2) ? m.captured(2) : m.captured(3)).trimmed();
        return o;
    }
    m = details.match(line);
    if (m.hasMatch()) {
        o.matched = true;
        o.isDetails = true;
        o.text = m.captured(0);
        o.title = m.captured(1).trimmed();
    }
    return o;
}

bool isClosing(const QString &line)
{
    const QString t = line.trimmed();
    return t == QLatin1String(":::")
           || t.compare(QLatin1String("</details>"), Qt::CaseInsensitive) == 0;
}

bool isKnownType(const QString &word)
{
    static const QSet<QString> known = {
        QStringLiteral("note"),     QStringLiteral("abstract"), QStringLiteral("summary"),
        QStringLiteral("tldr"),     QStringLiteral("info"),     QStringLiteral("todo"),
        QStringLiteral("tip"),      QStringLiteral("hint"),     QStringLiteral("important"),
        QStringLiteral("success"),  QStringLiteral("check"),    QStringLiteral("done"),
        QStringLiteral("question"), QStringLiteral("help"),     QStringLiteral("faq"),
        QStringLiteral("warning"),  QStringLiteral("caution"),  QStringLiteral("attention"),
        QStringLiteral("failure"),  QStringLiteral("fail"),     QStringLiteral("missing"),
        QStringLiteral("danger"),   QStringLiteral("error"),    QStringLiteral("bug"),
        QStringLiteral("example"),  QStringLiteral("quote"),    QStringLiteral("cite"),
    };
    return known.contains(word.trimmed().toLower());
}

int blockLength(const QStringList &lines, int index)
{
    static const QRegularExpression opener(
        QStringLiteral(R"(^(?:!!!|\?\?\??)[ \t]+[A-Za-z][A-Za-z0-9_-]*)"));
    if (index < 0 || index >= lines.size() || !opener.match(lines[index]).hasMatch())
        return 0;
    int lastBody = -1;
    for (int k = index + 1; k < lines.size(); ++k) {
        const QString &line = lines[k];
        if (isBlank(line))
            continue;
        if (line.startsWith(QLatin1String("    ")) || line.startsWith(QLatin1Char('\t'))) {
            lastBody = k;
            continue;
        }
        break;
    }
    if (lastBody < 0)
        return 0;
    // An admonition must be followed by a blank line or by the end of the text.
    if (lastBody + 1 < lines.size() && !isBlank(lines[lastBody + 1]))
        return 0;
    return lastBody - index + 1;
}

} // namespace admonition
