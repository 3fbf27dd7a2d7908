#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QString>

// Identity, time stamps and the merge rule shared by every record bundle (NDJSON files that
// several devices edit and that merge record by record).
namespace records {

// A UUID version 7: 48 bits of Unix time in ms, then 74 random bits.
QString newId();
// The current UTC time as "yyyy-MM-ddTHH:mm:ssZ".
QString nowIso();
// True when the candidate wins over the current record: higher "version", then later
// "updatedAt", then greater "replica".
bool isNewer(const QJsonObject &candidate, const QJsonObject &current);
// Merges two versions of one bundle file (either may hold git conflict markers).
QByteArray mergeConflicted(const QByteArray &ours, const QByteArray &theirs);
// The record with the given id as indented JSON, empty when there is none.
QString findRecordJson(const QByteArray &ndjson, const QString &id);
// One record per distinct non-empty "id", in order of first appearance: the one that wins by
// the merge rule. Reads only a regular file of at most 64 MiB; anything else gives none.
QList<QJsonObject> readWinning(const QString &path);

} // namespace records
