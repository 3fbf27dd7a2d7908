#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>

// The release feed "latest.json": the newest version and the catalogues' checksums.
namespace updatefeed {

struct Release
{
    QString version;
    QString name;
    QString url;
    QString notes;
};

Release parse(const QByteArray &body);
bool isNewer(const QString &current, const QString &candidate);
QMap<QString, QString> catalogChecksums(const QByteArray &body);

} // namespace updatefeed
