#pragma once

#include "workspace/noteindexcache.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace noteindex {

// Alias key (trimmed, lower case) to the notes that carry it and its display form.
struct AliasIndex
{
    QMap<QString, QStringList> paths;
    QMap<QString, QString> display;
};

AliasIndex buildAliasIndex(const QList<Entry> &entries);

// The alias index of a workspace as the last index build left it in the caches, kept in a
// process-wide memo while the two cache files keep their time and size. Any thread.
AliasIndex cachedAliases(const QString &workspaceRoot, const QString &cachePath = QString());
void clearAliasMemo();

} // namespace noteindex
