#include "editors/markdown/editor/linkatcursor.h"

#include <QRegularExpression>

namespace linkatcursor {

QString hrefAt(const QString &line, int column)
{
    // Inline links (images too), autolinks, then bare addresses; the first that covers
    // the column wins.
    static const QRegularExpression inlineLink(
        QStringLiteral(R"(!?\[[^\]]*\]\(\s*(<[^>]*>|[^\s)]+)(?:\s+("[^"]*"|'[^']*'))?\s*\))"));
    static const QRegularExpression autoLink(
        QStringLiteral(R"(<([a-zA-Z][a-zA-Z0-9+.-]*:[^\s>]+)>)"));
    static const QRegularExpression bare(QStringLiteral(R"(https?://[^\s<>()\[\]]+)"));
    for (const QRegularExpression *re : {&inlineLink, &autoLink, &bare}) {
        auto it = re->globalMatch(line);
        while (it.hasNext()) {
            const QRegularExpressionMatch m = it.next();
            if (column < m.capturedStart() || column > m.capturedEnd())
                continue;
            QString href
                = m.lastCapturedIndex() >= 1 && re != &bare ? m.captured(1) : m.captured(0);
            if (href.startsWith(QLatin1Char('<')) && href.endsWith(QLatin1Char('>')))
                href = href.mid(1, href.size() - 2);
            return href;
        }
    }
    return QString();
}

} // namespace linkatcursor
