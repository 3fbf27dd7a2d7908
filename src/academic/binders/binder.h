#pragma once

#include <QString>
#include <QStringList>

namespace indexnote {

// "index.md": the note that stands for its folder.
QString fileName();

} // namespace indexnote

// Binders: folders whose index note declares, in its front matter, the ordered list of the
// folder's chapters (notes, or sub-folders that are binders in turn) and optionally the note
// template of the folder. Free functions; the index notes, folder listings and note titles
// they read are cached process-wide behind one lock, so any thread may call them. Errors
// are short English texts.
namespace binder {

inline constexpr int kMaxChapters = 2000;

struct IndexInfo
{
    qint64 mtimeMs = -1; // -1 when the index note does not exist
    qint64 size = -1;
    QStringList chapters; // declared entries in order, at most kMaxChapters
    QString chaptersKey;  // the key they were read from
    QString templateName;
};

QString indexPath(const QString &folder);
bool isIndexFile(const QString &fileName);
// "chapters", "capitulos", "capítulos".
QStringList chapterKeys();
// "template", "modelo".
QStringList templateKeys();

IndexInfo readIndex(const QString &folder);
QStringList chapters(const QString &folder);
QString templateName(const QString &folder);
bool hasDeclaredOrder(const QString &folder);

// Rewrite the index note (created from a skeleton when missing), keeping its other keys, its
// body and its text format.
bool setChapters(const QString &folder, const QStringList &entries, QString *error = nullptr);
bool setTemplate(const QString &folder, const QString &name, QString *error = nullptr);
// Appends a name to a declared chapter list; true when it is (now) declared.
bool declareChapter(const QString &folder, const QString &name, QString *error = nullptr);
// Follows a file rename in the folder's chapter list; true when the list was rewritten.
bool renameChapter(const QString &folder,
                   const QString &oldName,
                   const QString &newName,
                   QString *error = nullptr);
void invalidateCaches();

} // namespace binder
