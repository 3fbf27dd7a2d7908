#include "app/textutil.h"

#include <QSet>

namespace textutil {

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
