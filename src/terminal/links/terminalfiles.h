#pragma once

#include <QString>

class WorkspaceNameIndex;

// Turning a file name printed in a terminal into an existing file.
namespace terminalfiles {

// The absolute path of an existing file for `name`, or empty. Network names give nothing;
// an absolute name must be a file; a relative one is tried in the folder the shell reported,
// the window's workspace folder and the file tree's root, in order (empty and network folders
// skipped); a bare name (no slash) is then looked up in `index` over the tree's root, the
// reported folder (else the workspace folder) choosing among files of that name.
QString resolve(const QString &name,
                const QString &reportedFolder,
                const QString &workspaceFolder,
                const QString &treeRoot,
                WorkspaceNameIndex *index);

} // namespace terminalfiles
