#include "academic/bibliography/bibformat.h"

namespace bibformat {

QStringList citationKeys(const QString &citation)
{
    static const QString stops = QStringLiteral(",;]");
    static const QString trailing = QStringLiteral(".,;:!?)]}");
    QStringList keys;
    for (const QString &part : citation.split(u';', Qt::SkipEmptyParts)) {
        const int at = int(part.indexOf(u'@'));
        if (at < 0)
            continue;
        int end = at + 1;
        while (end < part.size() && !part[end].isSpace() && !stops.contains(part[end]))
            ++end;
        QString key = part.mid(at + 1, end - at - 1);
        while (!key.isEmpty() && trailing.contains(key.back()))
            key.chop(1);
        if (!key.isEmpty())
            keys.append(key);
    }
    return keys;
}

} // namespace bibformat
