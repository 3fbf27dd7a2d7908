#pragma once

#include "documents/export/docwrite.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Small stateless helpers of the document export and import code, callable from any thread.

namespace textcmd {

// Replaces every braced command that starts with `prefix` (which ends with "{") by what the
// converter makes of its inner text; an empty answer or an unclosed brace keeps the command.
void replaceBraced(QString &text,
                   const QString &prefix,
                   const std::function<QString(const QString &)> &convert);

} // namespace textcmd

namespace docmeta {

// The first front matter value among the keys that is not blank, trimmed; else empty.
QString firstValue(const QString &note, const QStringList &keys);

} // namespace docmeta

namespace imagesniff {

// The big-endian number at the offset; 0 when four bytes are not there.
quint32 readU32BE(const QByteArray &bytes, qsizetype offset);

} // namespace imagesniff

namespace docwrite {

// Keeps the first of every set of equal warnings, in place.
void dedupeWarnings(QList<Warning> &warnings);

} // namespace docwrite
