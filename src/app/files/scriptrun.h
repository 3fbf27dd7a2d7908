#pragma once

#include <QString>

#include <optional>

// Finding external programs on the search path.
namespace scriptrun {

// The absolute path of the program, or empty. A name that is an absolute path to a
// program is returned as it is; otherwise each folder of PATH is tried in order, with the
// platform's suffixes and then with the names that stand for the program here. No cache;
// callable from any thread.
QString searchPath(const QString &program);

// The bash of the Git installation, else one on the search path that is not Windows' own;
// empty when there is none. Searches at every call.
QString findBash();

// searchPath() behind a process-wide cache that also remembers misses, until
// refreshPathFromRegistry() empties it.
QString findExecutable(const QString &program);

// The cached answer for the name, if there is one (an empty name answers empty).
std::optional<QString> cachedExecutable(const QString &program);

// Forgets every cached answer so that programs installed since are found. There is no
// registry to rebuild PATH from here: the process's PATH stays as it is.
void refreshPathFromRegistry();

} // namespace scriptrun
