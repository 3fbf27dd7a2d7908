#pragma once

#include <QString>
#include <QStringList>

// How the platform finds programs on the search path.
namespace executables {

// Suffixes tried after a program name, in order; "" stands for the name as given.
QStringList candidateSuffixes();

// The folders of the process's PATH, in order, empty entries skipped.
QStringList searchFolders();

// The names tried for a program name, in order: the name itself, then the names that stand
// for it on this platform ("python" is "python3" on Debian).
QStringList nameCandidates(const QString &program);

// Where git is looked for when it is not on the search path, in order.
QStringList gitFallbackPaths();

// The bash of a Git installation, from the path of its git program, in order of preference;
// empty where bash does not come with Git.
QStringList bashBesideGit(const QString &gitPath);

// Whether a bash found on the search path may be used (Windows' own bash starts WSL).
bool isUsableBash(const QString &path);

// Whether the file at this path can be started as a program: an existing regular
// file, and on Unix one with an execute bit.
bool isRunnable(const QString &path);

} // namespace executables
