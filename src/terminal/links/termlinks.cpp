#include "terminal/links/termlinks.h"

#include <QRegularExpression>

namespace termlinks {

namespace {

bool isBreak(QChar c)
{
    return c.isSpace() || c == QLatin1Char('"') || c == QLatin1Char('\'');
}

bool oneOf(QChar c, const char *set)
{
    for (const char *p = set; *p; ++p)
        if (c == QLatin1Char(*p))
            return true;
    return false;
}

} // namespace

Link urlAt(const QString &text, int position)
{
    static const QRegularExpression re(QStringLiteral("(?:https?|ftp)://[^\\s\"'<>]+"),
                                       QRegularExpression::CaseInsensitiveOption);
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const int start = static_cast<int>(m.capturedStart());
        int end = static_cast<int>(m.capturedEnd());
        while (end > start && oneOf(text.at(end - 1), ".,:;!?)]}"))
            --end;
        if (position >= start && position < end) {
            Link link;
            link.kind = 1;
            link.start = start;
            link.end = end;
            link.text = text.mid(start, end - start);
            return link;
        }
    }
    return {};
}

Link tracebackAt(const QString &text, int position, const ExistsPredicate &exists)
{
    static const QRegularExpression re(QStringLiteral("File \"([^\"]+)\", line (\\d+)"));
    auto it = re.globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        const int start = static_cast<int>(m.capturedStart());
        const int end = static_cast<int>(m.capturedEnd());
        if (position < start || position >= end)
            continue;
        const QString path = m.captured(1);
        if (!exists || !exists(path))
            return {};
        Link link;
        link.kind = 2;
        link.start = start;
        link.end = end;
        link.text = m.captured(0);
        link.path = path;
        link.line = m.captured(2).toInt();
        return link;
    }
    return {};
}

int takeTrailingNumber(QString &text)
{
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    if (colon < 0)
        return -1;
    const QString tail = text.mid(colon + 1);
    if (tail.isEmpty())
        return -1;
    bool ok = false;
    const int n = tail.toInt(&ok, 10);
    if (!ok)
        return -1;
    text.truncate(colon);
    return n;
}

Link linkAt(const QString &text, int position, const ExistsPredicate &exists)
{
    if (position < 0 || position >= text.size())
        return {};
    Link url = urlAt(text, position);
    if (url.kind != 0)
        return url;
    Link tb = tracebackAt(text, position, exists);
    if (tb.kind != 0)
        return tb;
    if (isBreak(text.at(position)))
        return {};
    int i = position;
    while (i > 0 && !isBreak(text.at(i - 1)))
        --i;
    int j = position + 1;
    while (j < text.size() && !isBreak(text.at(j)))
        ++j;
    while (i < j && oneOf(text.at(i), "(<[{"))
        ++i;
    if (position < i)
        return {};
    QString candidate = text.mid(i, j - i);
    while (!candidate.isEmpty() && oneOf(candidate.back(), ".,:;!?"))
        candidate.chop(1);
    static const QRegularExpression wrapped(QStringLiteral("^[A-Za-z_]\\w*\\((.+)\\)$"));
    static const QRegularExpression extension(QStringLiteral("\\.[A-Za-z0-9]+$"));
    const QRegularExpressionMatch wm = wrapped.match(candidate);
    if (wm.hasMatch()) {
        const QString inner = wm.captured(1);
        if (inner.contains(QLatin1Char('/')) || inner.contains(QLatin1Char('\\'))
            || extension.match(inner).hasMatch())
            candidate = inner;
    }
    int line = 0;
    int column = 0;
    bool hasLine = false;
    static const QRegularExpression paren(QStringLiteral("\\((\\d+)(?:,(\\d+))?\\)$"));
    const QRegularExpressionMatch pm = paren.match(candidate);
    if (pm.hasMatch()) {
        line = pm.captured(1).toInt();
        if (pm.capturedLength(2) > 0)
            column = pm.captured(2).toInt();
        hasLine = true;
        candidate.truncate(pm.capturedStart());
    }
    while (!candidate.isEmpty() && oneOf(candidate.back(), ")]}>.,:;!?"))
        candidate.chop(1);
    if (!hasLine) {
        static const QRegularExpression anchor(QStringLiteral("#L(\\d+)(?:-L\\d+)?$"));
        const QRegularExpressionMatch am = anchor.match(candidate);
        if (am.hasMatch()) {
            line = am.captured(1).toInt();
            hasLine = true;
            candidate.truncate(am.capturedStart());
        }
    }
    if (!hasLine) {
        const int a = takeTrailingNumber(candidate);
        if (a >= 0) {
            const int b = takeTrailingNumber(candidate);
            if (b >= 0) {
                line = b;
                column = a;
            } else {
                line = a;
            }
        }
    }
    if (candidate.isEmpty() || !exists || !exists(candidate))
        return {};
    Link link;
    link.kind = 2;
    link.start = i;
    link.end = j;
    link.text = text.mid(i, j - i);
    link.path = candidate;
    link.line = line;
    link.column = column;
    return link;
}

QList<Match> findMatches(const QStringList &lines, const QString &query, Qt::CaseSensitivity cs)
{
    QList<Match> out;
    if (query.isEmpty())
        return out;
    for (int l = 0; l < lines.size(); ++l) {
        const QString &line = lines[l];
        qsizetype from = 0;
        for (;;) {
            const qsizetype at = line.indexOf(query, from, cs);
            if (at < 0)
                break;
            out.append({l, static_cast<int>(at), static_cast<int>(at + query.size())});
            from = at + query.size();
        }
    }
    return out;
}

} // namespace termlinks
