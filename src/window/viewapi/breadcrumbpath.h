#pragma once

#include <QString>
#include <QStringList>

// Where the path segments of the editor tab's breadcrumb bar lead.
namespace breadcrumbpath {

// The absolute path that each segment stands for; the last one is the file itself.
QStringList folderPaths(const QString &absolutePath, const QStringList &segments);

} // namespace breadcrumbpath
