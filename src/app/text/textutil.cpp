#include "app/text/textutil.h"

#include <QRegularExpression>
#include <QSet>

namespace textutil {

bool isPlainNumber(const QString &text)
{
    static const QRegularExpression re(
        QRegularExpression::anchoredPattern(QStringLiteral("-?(0|[1-9][0-9]*)(\\.[0-9]+)?")));
    return re.match(text).hasMatch();
}

QByteArray appendNewLines(const QByteArray &base, const QList<QByteArray> &lines)
{
    QByteArray out = base;
    QSet<QByteArray> seen;
    for (const QByteArray &line : lines) {
        if (line.isEmpty() || seen.contains(line))
            continue;
        seen.insert(line);
        if (!out.isEmpty() && !out.endsWith('\n'))
            out += '\n';
        out += line;
        out += '\n';
    }
    return out;
}

} // namespace textutil
