#pragma once

#include <QByteArray>
#include <QString>

// Writing files so that a reader never sees a half-written one. All functions may be called
// from any thread; they block (and may sleep up to 200 ms in all) while they work.
namespace fileio {

// Writes `bytes` byte for byte through a save file that replaces `path` on commit. A failed
// commit is retried after short pauses; a failed open or write is final. On failure the old
// file is left untouched and `error` gets the platform's text.
bool saveAtomically(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// Moves the finished file `source` over `target` in one flushed step. On failure the source
// stays where it was; removing it is the caller's task.
bool replaceFile(const QString &source, const QString &target, QString *error = nullptr);

// A fresh hidden path beside `target` for a streaming writer's temporary file
// (".name.ext.HEX.tmp.ext"); creates nothing.
QString siblingTempPath(const QString &target);

} // namespace fileio
