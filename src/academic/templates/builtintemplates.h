#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

// The templates that ship with the program: general and academic note templates, starter
// binders, the norm-based academic work and the example thesis. A built-in lives only in the
// program until its first use writes it into the workspace's templates folder.
namespace notetemplate {

using Builtin = QPair<QString, QString>; // (name, body), both translated

// One template offered by the template gallery.
struct GalleryEntry
{
    QString name;   // a workspace template's name; empty otherwise
    QString title;  // a workspace template's title; a site template's name
    QString folder; // a workspace template's folder; a site template's category
    QString description;
    QString path;        // a workspace template's file; empty otherwise
    QString builtinName; // a built-in or site template's name; empty for a workspace one
    QString body;        // a built-in or site template's text
    bool fromSite = false;

    // builtinName when set, else name; an entry without identity is no entry.
    QString identity() const { return builtinName.isEmpty() ? name : builtinName; }
};

QList<Builtin> builtins();
QList<Builtin> academicBuiltins();
QList<Builtin> binderBuiltins();
QList<Builtin> normWorkBuiltin();

// The resource folder of the example thesis for a language, falling back to "en" and then
// "pt_BR"; empty when none exists.
QString exampleDir(const QString &languageCode);
QList<Builtin> exampleBuiltin(const QString &languageCode);
// The example's files other than its index note, (file name, bytes), sorted by name; empty
// unless the name is the example's.
QList<QPair<QString, QByteArray>> exampleFiles(const QString &name, const QString &languageCode);

// Writes a built-in into the templates folder (an existing file of that name wins and is
// left alone) and gives its path; empty for an unknown name or a failed write.
QString installBuiltin(const QString &root, const QString &name);

// The workspace's templates, then the built-ins that no workspace template hides.
QList<GalleryEntry> galleryEntries(const QString &root, const QList<Builtin> &builtins);

// The starter text of a well-known chapter of a thesis (cover, abstract, contents,
// references, appendix), found from its name without suffix; empty for any other chapter.
QString chapterSkeleton(const QString &chapterName);

} // namespace notetemplate
