#pragma once

#include "academic/binders/binder.h"
#include "academic/binders/binderlisting.h"

#include <QHash>
#include <QMutex>
#include <QString>

// The three process-wide binder caches and their one lock. The lock is held only to look
// up, store, drop or copy an entry, never while a file is read or written.
namespace binder::caches {

struct TitleEntry
{
    qint64 mtimeMs = -1;
    qint64 size = -1;
    QString title;
};

struct State
{
    QMutex lock;
    QHash<QString, IndexInfo> indexes;
    QHash<QString, FolderScan> scans;
    QHash<QString, TitleEntry> titles;
};

State &state();

} // namespace binder::caches
