#pragma once

#include <QByteArray>
#include <QString>

// FIFOs, sockets and devices are listed but never opened as files: opening a FIFO blocks
// until a writer comes, and a device such as /dev/zero never ends.
namespace regularfile {

// True when the path (after following links) is a regular file; else false with a message
// that names what the path is ("é um pipe (FIFO)", "é um dispositivo", ...).
bool check(const QString &path, QString *error = nullptr);

// Reads a regular file of at most `maxBytes` without ever blocking on a FIFO; false with a
// message for anything else, a larger file or a read error.
bool read(const QString &path, qint64 maxBytes, QByteArray *out, QString *error = nullptr);

// The first `maxBytes` of a regular file (all of a shorter one), with the same checks.
bool readPrefix(const QString &path, qint64 maxBytes, QByteArray *out, QString *error = nullptr);

// Why a path cannot be opened as a file: missing, a folder, not a regular file, or the
// system's reason (permission denied, ...); empty when it can be read.
QString openProblem(const QString &path);

} // namespace regularfile
