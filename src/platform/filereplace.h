#pragma once

#include <QByteArray>
#include <QString>

// The replace-by-move of the file layer: a finished file takes the place of its target in one
// step that is flushed to disk, keeping what the target had (mode bits, a symlink staying a
// symlink) and refusing a target the user may not write.
namespace filereplace {

enum class Outcome {
    Done,
    Busy, // access denied or busy: a later attempt may succeed
    Failed,
};

// The file a write to `path` must land in: `path` itself, or the file its symlinks lead to.
// Empty with `error` set when the links loop.
QByteArray writeTarget(const QString &path, QString *error);

// Moves `source` over `target` (replacing it) and flushes the move; the source is left in place
// on failure.
Outcome moveOver(const QString &source, const QString &target, QString *error);

// Flushes a folder's entries, so that a rename inside it survives a crash.
void syncFolderOf(const QByteArray &nativePath);

// The platform's text for an errno value.
QString systemText(int errnum);

} // namespace filereplace
