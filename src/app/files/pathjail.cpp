#include "app/files/pathjail.h"

#include "app/files/pathutil.h"
#include "app/files/workspacefiles.h"

#include <QDir>
#include <QFileInfo>

namespace pathjail {

QString
resolve(const QString &root, const QString &path, bool mustExist, bool allowMissingAncestors)
{
    if (root.isEmpty())
        return {};
    const QString rootPath = QDir::fromNativeSeparators(root);
    const QString given = QDir::fromNativeSeparators(path);
    const QString candidate = QDir::isAbsolutePath(given) ? given : QDir(rootPath).filePath(given);

    const QString resolved = pathutil::canonicalForm(candidate);
    if (resolved.isEmpty())
        return {};
    if (!QFileInfo::exists(resolved)) {
        if (mustExist)
            return {};
        if (!allowMissingAncestors && !QFileInfo::exists(QFileInfo(resolved).path()))
            return {};
    }
    if (!pathutil::isSameOrInside(resolved, rootPath))
        return {};
    return resolved;
}

QString resolveCanonical(const QString &root,
                         const QString &path,
                         bool mustExist,
                         bool allowMissingAncestors)
{
    if (root.isEmpty())
        return {};
    const QString canonicalRoot = workspacefiles::realPath(root);
    if (canonicalRoot.isEmpty())
        return {};
    return resolve(canonicalRoot, path, mustExist, allowMissingAncestors);
}

} // namespace pathjail
