#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The attachment folders that live beside a file: the file's full path with ".anexos" or
// ".attachments" appended. Renames, moves and deletions of the file take them along.
namespace recordfiles {

using Move = QPair<QString, QString>; // (from, to)

struct FolderRenames
{
    QList<Move> renamed;
    QList<Move> targetExists; // left alone: the target name is taken
    QList<Move> failed;
};

// The suffixes, in the order they are tried.
QStringList attachmentSuffixes();

// The existing attachment folders of the file, real folders only (a link is left out).
QStringList attachmentFolders(const QString &path);

// Renames each attachment folder of `oldPath` to the same suffix after `newPath`. A case-only
// change of the file's name renames its folder too, although the target "exists" then.
FolderRenames renameAttachmentFolders(const QString &oldPath, const QString &newPath);

// What a folder holds now (names with size and time), to tell later what a transfer added.
using FolderSnapshot = QHash<QString, QPair<qint64, qint64>>;
FolderSnapshot snapshotFolder(const QString &folder);
// The entries of the folder that are new or changed since the snapshot, as absolute paths.
QStringList newEntriesSince(const FolderSnapshot &snapshot, const QString &folder);

} // namespace recordfiles
