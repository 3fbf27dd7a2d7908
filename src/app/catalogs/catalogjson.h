#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>
#include <QStringList>

// The reading rules that every catalogue document shares: members of the wrong type read as
// their empty value, never as an error.
namespace catalogjson {

// A whole JSON number that fits 32 bits, else 0.
int wholeInt32(const QJsonValue &value);
// A JSON number truncated toward zero to 64 bits; 0 when it is not a number, and -1 when it
// does not fit (callers reject values that are not positive).
qint64 truncatedInt64(const QJsonValue &value);
// The string elements of an array, in order, empty ones left out.
QStringList stringList(const QJsonValue &value);
// The whole content of a resource, or empty bytes when it does not open.
QByteArray readResource(const QString &path);

} // namespace catalogjson
