#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

// The release feed "latest.json": the newest version and the catalogues' checksums.
namespace updatefeed {

struct Entry
{
    QString version;
    QString name;
    QString url;
    QString notes;
};

Entry parse(const QByteArray &body);
bool isNewer(const QString &current, const QString &candidate);
// Per catalogue file name ("tools.json", ...), its lowercase SHA-256.
QHash<QString, QString> catalogHashes(const QByteArray &body);

} // namespace updatefeed
