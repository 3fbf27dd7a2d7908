#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>

namespace ndjson {

struct Records
{
    QList<QJsonObject> objects;
    // The trimmed source line of each object, at the same index.
    QList<QByteArray> lines;
    // Lines that were neither blank, conflict markers nor JSON objects.
    QList<QByteArray> unparsed;
};

Records parseRecords(const QByteArray &text);

} // namespace ndjson
