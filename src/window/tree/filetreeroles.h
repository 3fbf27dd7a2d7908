#pragma once

#include <Qt>

// Item data roles that every model of the file panel answers the same way.
enum FileTreeRole : int {
    GitColorRole = Qt::UserRole + 137,    // QColor of the row's version-control state
    FilePathRole = Qt::UserRole + 138,    // absolute path with "/" separators
    SyncToolTipRole = Qt::UserRole + 139, // root row: tool tip of the sync badge
    SyncStateRole = Qt::UserRole + 140,   // root row: sync state code
};
