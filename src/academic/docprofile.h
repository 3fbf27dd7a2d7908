#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace layoutprofile {
struct Profile;
}

// Document profiles (academic layout norms) offered by the catalogue server, and the norm
// that applies to a note.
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

// The norm a note follows: the "layout" or "norma" of its front matter, else of its binder's
// index note ("none", "nenhuma", "false" and "não" name none), read from the workspace's
// norms folder into `out`. False, and `out` untouched, when no norm applies or none loads.
bool forWorkspace(const QString &root,
                  const QString &notePath,
                  const QString &noteText,
                  layoutprofile::Profile &out);

} // namespace docprofile
