#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The note templates of the catalogue server, one document per interface language.
namespace templatecatalog {

struct Entry
{
    QString name;
    QString description;
    QString group;
    QString body;
};

// "pt_BR" gives "pt_BR.json"; a language with anything but ASCII letters and "_" gives "".
QString fileForLocale(const QString &language);
QList<Entry> parse(const QByteArray &body);

} // namespace templatecatalog
