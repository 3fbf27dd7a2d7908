#pragma once

#include <QString>

// File system calls whose Windows and Linux forms differ.
namespace nativefs {

// Renames without ever replacing an existing entry at the target.
bool renameNoReplace(const QString &from, const QString &to, QString *error = nullptr);

} // namespace nativefs
