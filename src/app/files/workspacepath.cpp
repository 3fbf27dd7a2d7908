#include "app/files/workspacepath.h"

#include "app/files/pathjail.h"
#include "app/files/workspacefiles.h"

#include <QDir>
#include <QFileInfo>

namespace workspacepath {

QString resolveInside(const QString &root, const QString &path, bool mustExist)
{
    if (root.isEmpty())
        return {};
    const QString rootPath = QDir::fromNativeSeparators(root);
    const QString canonicalRoot = workspacefiles::realPath(rootPath);
    if (canonicalRoot.isEmpty())
        return {};
    const QString given = QDir::fromNativeSeparators(path);
    if (pathjail::resolve(canonicalRoot, given, mustExist, false).isEmpty())
        return {};
    const QString cleaned
        = QDir::cleanPath(QDir::isAbsolutePath(given) ? given : QDir(rootPath).filePath(given));
    // The caller opens the cleaned text, not the resolved one; where a link makes the
    // two differ ("link/../x"), the cleaned text must pass the jail as well.
    if (pathjail::resolve(canonicalRoot, cleaned, mustExist, false).isEmpty())
        return {};
    return cleaned;
}

} // namespace workspacepath
