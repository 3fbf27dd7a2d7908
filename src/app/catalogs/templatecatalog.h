#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The note templates that the program's site publishes, one document per catalogue id.
// Pure functions, callable from any thread.
namespace templatecatalog {

struct Template
{
    QString name;
    QString description;
    QString group;
    QString body;
};

// "tcc" gives "tcc.json"; an id that is empty or holds anything but ASCII letters and "_"
// is refused with an empty text.
QString fileNameFor(const QString &id);
// The usable templates of a document, in its order; a broken document gives none.
QList<Template> parse(const QByteArray &body);

} // namespace templatecatalog
