#include "app/files/recordfiles.h"

#include "platform/pathcase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace recordfiles {

QStringList attachmentSuffixes()
{
    return {QStringLiteral(".anexos"), QStringLiteral(".attachments")};
}

QStringList attachmentFolders(const QString &path)
{
    QStringList folders;
    if (path.isEmpty())
        return folders;
    const QString base = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    for (const QString &suffix : attachmentSuffixes()) {
        const QFileInfo info(base + suffix);
        // A link or junction is someone else's folder: it never follows the file.
        if (info.isDir() && !info.isSymLink() && !info.isJunction())
            folders << info.absoluteFilePath();
    }
    return folders;
}

FolderRenames renameAttachmentFolders(const QString &oldPath, const QString &newPath)
{
    FolderRenames result;
    const QString oldBase = QDir::cleanPath(QFileInfo(oldPath).absoluteFilePath());
    const QString newBase = QDir::cleanPath(QFileInfo(newPath).absoluteFilePath());
    if (oldBase == newBase)
        return result;
    // Where names ignore case, the folder's new name "exists" already: it is the same one.
    const bool caseOnly = pathcase::sensitivity() == Qt::CaseInsensitive
                          && oldBase.compare(newBase, Qt::CaseInsensitive) == 0;
    for (const QString &from : attachmentFolders(oldBase)) {
        const QString suffix = from.mid(oldBase.size());
        const QString to = newBase + suffix;
        if (!caseOnly && (QFileInfo::exists(to) || QFileInfo(to).isSymLink())) {
            result.targetExists << Move{from, to};
            continue;
        }
        if (QDir().rename(from, to))
            result.renamed << Move{from, to};
        else
            result.failed << Move{from, to};
    }
    return result;
}

FolderSnapshot snapshotFolder(const QString &folder)
{
    FolderSnapshot snapshot;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot
                                                             | QDir::Hidden | QDir::System);
    for (const QFileInfo &info : entries)
        snapshot.insert(info.fileName(), {info.size(), info.lastModified().toMSecsSinceEpoch()});
    return snapshot;
}

QStringList newEntriesSince(const FolderSnapshot &snapshot, const QString &folder)
{
    QStringList paths;
    const QFileInfoList entries = QDir(folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &info : entries) {
        const auto it = snapshot.constFind(info.fileName());
        if (it == snapshot.constEnd()
            || it.value()
                   != QPair<qint64, qint64>{info.size(), info.lastModified().toMSecsSinceEpoch()})
            paths << info.absoluteFilePath();
    }
    return paths;
}

} // namespace recordfiles
