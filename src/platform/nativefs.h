#pragma once

#include <QString>

// File system calls whose Windows and Linux forms differ.
namespace nativefs {

// Renames without ever replacing an existing entry at the target.
bool renameNoReplace(const QString &from, const QString &to, QString *error = nullptr);

// The path as a C library that opens files by name wants it: absolute, cleaned, with native
// separators; on Windows with the long-path prefix ("\\?\" or "\\?\UNC\").
QString libraryPath(const QString &path);

// True when the text is an absolute path on a local disk as this platform writes it: a drive
// letter with a slash or backslash on Windows, one leading "/" elsewhere ("//host" is a
// network or protocol-relative address, not a local path).
bool isLocalAbsolutePath(const QString &text);

} // namespace nativefs
