#pragma once

#include "app/catalogs/mdthemecatalog.h"

#include <QString>

// A note's own Markdown theme in its front matter, under "theme" (or "tema"): either the key of
// a theme of the theme service, or a block of colours, font and font size stored in the note.
// Pure text functions; the name pattern and the indentation are built once on first use.
namespace exporttheme {

struct NoteTheme
{
    enum Kind : quint32 { None = 0, Named = 1, Inline = 2 };

    quint32 kind = None;
    QString name;          // Named: the theme key, lower case
    mdthemecatalog::Theme theme; // Inline: font, fontSize and the eight colours read from the note
};

NoteTheme fromFrontMatter(const QString &noteText);

// The note with the theme's colours, font and size written inline under the key in use; a
// theme with none of them removes the entry.
QString writeFrontMatter(const QString &noteText, const mdthemecatalog::Theme &theme);

// The note naming the theme under the key in use; an invalid or empty name removes the entry,
// so the note follows the workspace theme again.
QString setNamed(const QString &noteText, const QString &name);

QString keyName();
QString altKeyName();
// "tema" when the note has an entry "tema" and none "theme", else "theme".
QString keyInUse(const QString &noteText);
bool isValidName(const QString &name);
QString unquote(const QString &text);
// An indented "name: value" line of an inline block; false for anything else.
bool parseEntryLine(const QString &line, QString *key, QString *value);
const QString &indent();
QString removeKeys(const QString &noteText);
QString dropOtherKey(const QString &noteText, const QString &key);

} // namespace exporttheme
