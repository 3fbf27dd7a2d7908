#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

// Daily notes: one Markdown note per calendar day ("yyyy-MM-dd.md") in the daily folder of a
// daily-notes root. The callers read the root and folder settings and pass them in; nothing
// here reads settings or shows messages. Failures give an empty path or false.
namespace dailynote {

// The daily folder's default name under a root: the translated "Notas Diárias" when such a
// folder exists, else the first folder of a known name in another language that exists,
// else the translated name.
QString folderName(const QString &root);
// Where the note of the date lives; the file need not exist.
QString notePath(const QString &root, const QDate &date, const QString &folderSetting);
// The absolute path of the date's note, created (from the daily template when the workspace
// has one) when missing; empty on failure.
QString ensureNote(const QString &root, const QDate &date, const QString &folderSetting);
// The name of the workspace's daily-note template, or empty.
QString findTemplate(const QString &root);
// Appends "- HH:mm — text" to the note of the day, in the note's own encoding and line ends.
bool appendEntry(const QString &root,
                 const QString &text,
                 const QDateTime &when,
                 const QString &folderSetting);
// Whether the daily folder holds a note named after a valid date.
bool hasDatedNotes(const QString &root, const QString &folderSetting);

} // namespace dailynote
