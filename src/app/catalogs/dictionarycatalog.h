#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The spelling dictionaries that can be had: ":/catalog/dictionaries.json" with the server's
// cached copy laid over it.
namespace dictionarycatalog {

struct Dictionary
{
    // A language code and file stem such as "pt_BR".
    QString code;
    QString name;
    // The package address; empty for the dictionaries that ship with the program.
    QString url;
    QString credit;
    qint64 sizeBytes = 0;
    bool bundled = false;
};

struct Catalog
{
    int schema = 0;
    QString updatedAt;
    QList<Dictionary> dictionaries;

    // The first dictionary with exactly this code, or null.
    const Dictionary *find(const QString &code) const;
};

Catalog load(const QByteArray &overrideDocument);
Catalog parse(const QByteArray &document);
Catalog merge(const Catalog &builtIn, const Catalog &override);
bool isValidCode(const QString &code);

} // namespace dictionarycatalog
