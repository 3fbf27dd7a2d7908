#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// The manifest of spelling dictionaries (":/catalog/dictionaries.json" plus a remote copy).
namespace dictcatalog {

struct Entry
{
    QString code;
    QString name;
    QString url;
    QString credit;
    qint64 sizeBytes = 0;
    bool bundled = false;
};

struct Manifest
{
    int schema = 0;
    QString updatedAt;
    QList<Entry> dictionaries;

    std::optional<Entry> find(const QString &code) const;
};

Manifest parse(const QByteArray &body);
// A language code and file stem such as "pt_BR".
bool isValidCode(const QString &code);
Manifest manifest(const QByteArray &remoteBody);

} // namespace dictcatalog
