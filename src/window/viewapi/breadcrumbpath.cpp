#include "window/viewapi/breadcrumbpath.h"

#include <QDir>

namespace breadcrumbpath {

QStringList folderPaths(const QString &absolutePath, const QStringList &segments)
{
    const QString absolute = QDir::fromNativeSeparators(absolutePath);
    const QStringList parts = absolute.split(u'/', Qt::SkipEmptyParts);
    const QString prefix = absolute.startsWith(u'/') ? QStringLiteral("/") : QString();
    const qsizetype d = parts.size() - segments.size();
    QStringList paths;
    if (d < 0)
        return paths;
    for (qsizetype i = 0; i < segments.size(); ++i)
        paths << prefix + parts.mid(0, d + i + 1).join(u'/');
    return paths;
}

} // namespace breadcrumbpath
