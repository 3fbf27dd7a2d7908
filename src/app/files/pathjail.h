#pragma once

#include <QString>

// Resolution of a path that must stay inside a root folder.
namespace pathjail {

// The resolved canonical path of `path` (relative paths are taken against the root),
// or empty when it leaves the root, does not exist while `mustExist` is set, or has a
// missing parent folder while `allowMissingAncestors` is off. Links are followed,
// so one that leads out of the root refuses every path through it.
QString
resolve(const QString &root, const QString &path, bool mustExist, bool allowMissingAncestors);

// As resolve(), for a root as the user wrote it; a missing root refuses every path.
QString resolveCanonical(const QString &root,
                         const QString &path,
                         bool mustExist,
                         bool allowMissingAncestors);

} // namespace pathjail
