#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace textutil {

// An optional minus, no leading zeros, an optional fraction; no plus, exponent or grouping.
bool isPlainNumber(const QString &text);

// Appends each distinct non-empty line once, each ending in LF, after an LF when the base does
// not end with one. Keeps lines a reader could not parse alive across a save.
QByteArray appendNewLines(const QByteArray &base, const QList<QByteArray> &lines);

} // namespace textutil
