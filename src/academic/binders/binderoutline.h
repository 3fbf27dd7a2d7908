#pragma once

#include "academic/binders/binderlisting.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// A whole tree of nested binders: the root binder of a note, the table of contents, the
// compile order (the notes that, read in turn, make up the work), a note's place in it, and
// the writing of declared chapters that do not exist yet. Walks descend at most 16 levels
// and visit each folder once.
namespace binder {

struct Position
{
    qint32 index = 0; // 1-based; 0 when the note is not in a compile order
    qint32 count = 0;
    QString previous;
    QString next;
};

QString rootOf(const QString &notePath);
QList<Entry> tableOfContents(const QString &root, bool withTitles);
QStringList compileList(const QString &root);
Position position(const QString &notePath);
QString nextChapter(const QString &notePath);
QString previousChapter(const QString &notePath);
// Writes the missing declared chapters of the folder's own list (from the built-in
// skeleton of a well-known chapter, else the folder's template, else a heading) and gives
// the paths written. `error` holds the last failure; the others are still written.
QStringList createMissingChapters(const QString &folder,
                                  const QString &workspaceRoot,
                                  const QDateTime &when,
                                  QString *error = nullptr);

} // namespace binder
