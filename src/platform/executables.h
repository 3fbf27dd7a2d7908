#pragma once

#include <QString>
#include <QStringList>

// How the platform finds programs on the search path.
namespace executables {

// Suffixes tried after a program name, in order; "" stands for the name as given.
QStringList candidateSuffixes();

// The folders of the process's PATH, in order, empty entries skipped.
QStringList searchFolders();

// Whether the file at this path can be started as a program: an existing regular
// file, and on Unix one with an execute bit.
bool isRunnable(const QString &path);

} // namespace executables
