#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Document profiles (academic layout norms) offered by the catalogue server.
namespace docprofile {

struct CatalogEntry
{
    QString file;
    QString name;
    QString description;
    QByteArray profile; // the entry's "profile" object as compact JSON
};

// The entries of a "profiles" catalogue whose file is a safe file name and whose profile is
// an object.
QList<CatalogEntry> parseCatalog(const QByteArray &body);

} // namespace docprofile
