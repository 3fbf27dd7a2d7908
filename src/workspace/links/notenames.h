#pragma once

#include "workspace/links/notescan.h"

#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

// The note names of each workspace at typing speed: scanned on first use, then served from a
// process-wide cache that refreshes itself in the background when older than 30 seconds.
// Any thread.
namespace notenames {

struct NameCache
{
    struct Entry
    {
        qint64 stamp = 0;
        NoteScan scan;
        bool refreshing = false;
    };

    static NameCache &instance();

    QMutex mutex;
    // Keyed by the root exactly as callers pass it.
    QHash<QString, Entry> entries;
};

// Most roots held at once; a new one evicts the oldest.
inline constexpr int kMaxRoots = 8;
// How long a scan counts as fresh, in milliseconds.
inline constexpr qint64 kFreshMs = 30000;

// The note names of the root; may block for the first scan of a root.
QStringList forWorkspace(const QString &root);
// The absolute path of the note named `name` (case ignored) from the cached scan only; never
// scans.
QString pathFor(const QString &root, const QString &name);
// The note names followed by the aliases of the last note index that no name already covers.
QStringList completionNames(const QString &root);

} // namespace notenames
