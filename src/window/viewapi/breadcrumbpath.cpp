#include "window/viewapi/breadcrumbpath.h"

#include <QDir>
#include <QFileInfo>

namespace breadcrumbpath {

QStringList pathSegments(const QString &root, const QString &path)
{
    if (path.isEmpty())
        return {};
    const QString absolute = QDir::fromNativeSeparators(QFileInfo(path).absoluteFilePath());
    QString relative = absolute;
    if (!root.isEmpty()) {
        const QString base = QDir::fromNativeSeparators(QDir::cleanPath(root));
        if (absolute.compare(base, Qt::CaseInsensitive) == 0)
            relative = QString();
        else if (absolute.startsWith(base + u'/', Qt::CaseInsensitive))
            relative = absolute.mid(base.size() + 1);
    }
    return relative.split(u'/', Qt::SkipEmptyParts);
}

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

QString enclosingSymbol(const QList<Symbol> &symbols, int line)
{
    const Symbol *best = nullptr;
    for (const Symbol &symbol : symbols) {
        if (symbol.line > line || (symbol.endLine != -1 && symbol.endLine < line))
            continue;
        if (!best || symbol.line > best->line
            || (symbol.line == best->line && symbol.level > best->level))
            best = &symbol;
    }
    return best ? best->name : QString();
}

} // namespace breadcrumbpath
