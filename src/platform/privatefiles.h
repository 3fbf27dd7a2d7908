#pragma once

#include <QString>

// The profile holds private data (settings, snapshots of the user's files): its folder is
// open to its owner only, its databases readable by their owner only.
namespace privatefiles {

// Creates the folder (and missing parents) with mode 0700, or takes an existing folder down
// to 0700. False when it cannot be created.
bool ensureFolder(const QString &path);

// Creates an empty file with mode 0600 when missing, or takes an existing one down to 0600,
// together with its SQLite side files ("-wal", "-shm", "-journal") when present.
bool ensureDatabaseFile(const QString &path);

} // namespace privatefiles
