#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Path and symbol segments of the editor tab's breadcrumb bar.
namespace breadcrumbpath {

struct Symbol
{
    QString name;
    int line = 0;     // 0-based
    int endLine = -1; // -1 while open
    int level = 0;
};

// The path relative to the root when it lies inside it (compared without regard to case),
// else the absolute path, split at "/" with empty parts dropped.
QStringList pathSegments(const QString &root, const QString &path);
// The absolute path that each segment stands for; the last one is the file itself.
QStringList folderPaths(const QString &absolutePath, const QStringList &segments);
// The innermost symbol that holds the line: latest start, then the deeper level.
QString enclosingSymbol(const QList<Symbol> &symbols, int line);

} // namespace breadcrumbpath
