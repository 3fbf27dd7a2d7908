#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace cloudsync {

// One entry of this device's registry of folders linked to cloud spaces.
struct FolderLink
{
    QString path;
    QByteArray accountId; // 16 bytes
    QByteArray spaceId;   // 16 bytes
};

struct LinkIds
{
    QByteArray accountId;
    QByteArray spaceId;
};

QString normalizedPath(const QString &path);

// Puts the folder's link into the registry so that it holds exactly one entry for the folder
// and none of another folder linked to the same space; returns the stored paths removed for
// the latter, in registry order.
QStringList
upsertFolderLink(const QString &folder, const LinkIds &ids, QList<FolderLink> &registry);

} // namespace cloudsync
