#pragma once

#include <QString>
#include <QStringList>

// Whether an optional shared library can be loaded, so that a feature built on it can say the
// library is missing instead of failing. Libraries are found only in trusted places: on Windows
// the program folder and System32, never the current or PATH folders; on Linux a fixed soname
// (the system's library path) or an absolute path, never a path relative to the current folder.
namespace libprobe {

// The names handed to the loader for `fileName`, in the order tried. The Windows names of the
// libraries the program uses ("zip.dll", "xlsxwriter.dll", "qpdf30.dll", "duckdb.dll") map to
// their Linux sonames or fixed paths; any other name must be a bare soname or an absolute path.
// Empty when the name is refused.
QStringList loaderNames(const QString &fileName);

// The first of loaderNames, for messages; the name itself when it is refused.
QString displayName(const QString &fileName);

// True when the system loader loads the library. A library that loads stays loaded for the
// life of the process; callers keep the answer in a function-local constant.
bool canLoad(const QString &fileName);

} // namespace libprobe
