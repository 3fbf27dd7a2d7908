#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Rewriting wiki links after notes were renamed. Free of side effects except
// `rewriteNoteFile`; everything may run on any thread.
namespace linkrewrite {

// One renamed note, as the rename follow-up reports it.
struct LinkRename
{
    QString oldPath; // absolute path before the rename
    QString newPath; // absolute path after the rename
    QString oldName; // base name without the last suffix
    QString newName;
    QString oldRel; // relative to the workspace root, note extension removed
    QString newRel;
};

// True for ".md" and ".markdown" files, the only ones whose links are rewritten.
bool isNoteFile(const QString &path);

// Removes one trailing ".markdown" or ".md", ignoring case.
QString stripNoteExtension(const QString &path);

// A rename of a note under `root`; `ok` is false when either path is not a note, the new
// path lies outside the root, or the name did not change (a plain move rewrites nothing).
LinkRename
makeLinkRename(const QString &root, const QString &oldPath, const QString &newPath, bool *ok);

// The text with the path of every wiki link "[[path#heading|alias]]" replaced by `mapPath`'s
// answer for the trimmed path; a link whose answer is empty stays as written.
QString rewriteWikiLinks(const QString &text,
                         const std::function<QString(const QString &)> &mapPath);

// The text of the note at `notePath` with its wiki links pointing to the new names.
QString
reescreveLinks(const QString &notePath, const QString &text, const QList<LinkRename> &renames);

// The notes under `root` (skipped folders left out) whose links a rewrite would change.
QStringList findCandidates(const QString &root, const QList<LinkRename> &renames);

enum RewriteResult { Rewritten, Unchanged, Unreadable, Binary, Lossy, WriteFailed };

// Rewrites one note on disk in its own encoding and byte-order mark; never writes when the
// encoding cannot hold the new text exactly.
RewriteResult rewriteNoteFile(const QString &notePath, const QList<LinkRename> &renames);

} // namespace linkrewrite
