#pragma once

#include <QHash>
#include <QMap>
#include <QString>

// What the note index attaches to the notes of a task board bundle (".zut"): for every live
// task, a small map of display texts (board, status, dates, effort, progress, tags, checklist,
// assignees, parent), read straight from the bundle's record files. Usable from any thread.
namespace taskstore {

// Keyed by the task's note path inside the bundle ("note", else "task_<id>.md"), cleaned and
// in lower case. Empty when the bundle has no task records.
QHash<QString, QMap<QString, QString>> indexRecords(const QString &bundlePath);

} // namespace taskstore
