#pragma once

#include <QString>

// How a command-line AI agent's private working copy is named: a short name made from the
// workspace folder, the branch the copy works on and its folder inside the repository.
namespace aiworktree {

// At most 24 characters of "a"-"z", "0"-"9" and single hyphens, never starting or ending
// with a hyphen; "repo" when nothing usable is left of the folder's name.
QString shortName(const QString &folderPath);

// "orvelle/ai/" followed by the short name.
QString branchFor(const QString &shortName);

// ".orvelle/worktrees/" followed by the short name, relative to the repository's root.
QString folderFor(const QString &shortName);

} // namespace aiworktree
