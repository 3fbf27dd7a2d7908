#pragma once

#include <QString>

namespace pathutil {

// The path made absolute and cleaned by its letters alone: forward slashes, "." and ".."
// folded, no link resolved. Empty for an empty path.
QString cleanAbsolute(const QString &path);

// A path about to be opened: an in-app link ("orvelle://graph") as it is, a file or folder in
// its clean absolute form.
QString cleanTarget(const QString &path);

// Whether two paths name the same file: their clean absolute forms, compared under the
// platform's case rule. An in-app link only names itself; an empty path names nothing.
bool samePath(const QString &a, const QString &b);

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
