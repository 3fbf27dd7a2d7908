#pragma once

#include <QString>

namespace pathutil {

// The path as the file system resolves it: absolute, with forward slashes, every
// existing link resolved and "." and ".." folded in the order the system folds them
// (so "link/.." is the link target's parent). Parts past the first missing entry are
// kept as written. Empty for an empty path or a link loop.
QString canonicalForm(const QString &path);

// True when the path is the folder or lies under it. Both are brought to their
// canonical form first and compared component by component under the platform's
// case rule, so "root/../x", a link leading out of the root and a sibling that only
// shares a prefix ("root2") are all outside.
bool isSameOrInside(const QString &path, const QString &folder);

} // namespace pathutil
