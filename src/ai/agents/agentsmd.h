#pragma once

#include <QString>

// The pieces of drafting an agent instruction file ("AGENTS.md") that need no window: the
// test for an existing context file, the shallow listing of a project that goes into the
// prompt, the English prompt itself and the skeleton written when no AI drafts it.
namespace agentsmd {

inline constexpr char defaultFileName[] = "AGENTS.md";

// True when the folder holds a file (not a folder) named "agents.md" or "claude.md" in any
// letter case.
bool hasContextFile(const QString &folder);

// One line per entry of the folder and, indented by two blanks, of each of its subfolders:
// folders first, "/" after a folder's name, hidden entries and build output left out; at most
// `maxLines` lines.
QString shallowTree(const QString &folder, int maxLines);

QString draftPrompt(const QString &tree, const QString &readme, const QString &projectName);

QString skeleton(const QString &projectName);

} // namespace agentsmd
