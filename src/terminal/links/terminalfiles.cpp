#include "terminal/links/terminalfiles.h"

#include "app/files/workspacefiles.h"
#include "terminal/links/workspacenameindex.h"

#include <QDir>
#include <QFileInfo>

namespace terminalfiles {

QString resolve(const QString &name,
                const QString &reportedFolder,
                const QString &workspaceFolder,
                const QString &treeRoot,
                WorkspaceNameIndex *index)
{
    if (name.isEmpty() || workspacefiles::isNetworkLocation(name))
        return {};
    const QFileInfo direct(name);
    if (direct.isAbsolute())
        return direct.isFile() ? direct.absoluteFilePath() : QString();
    for (const QString &folder : {reportedFolder, workspaceFolder, treeRoot}) {
        if (folder.isEmpty() || workspacefiles::isNetworkLocation(folder))
            continue;
        const QFileInfo candidate(QDir(folder).filePath(name));
        if (candidate.isFile())
            return candidate.absoluteFilePath();
    }
    QString bare = name;
    bare.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (bare.contains(QLatin1Char('/')) || treeRoot.isEmpty() || !index)
        return {};
    index->setRoot(treeRoot);
    const QString preferred = reportedFolder.isEmpty() ? workspaceFolder : reportedFolder;
    return WorkspaceNameIndex::bestMatch(index->lookup(bare), preferred);
}

} // namespace terminalfiles
