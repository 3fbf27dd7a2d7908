#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The contents of one binder folder in reading order: cached folder listings, the natural
// order of names, the declared chapter order applied to them, and cached note titles.
namespace binder {

struct FolderScan
{
    qint64 mtimeMs = -1; // -1 when the path is not a folder
    qint64 scannedAtMs = 0;
    QStringList notes;      // the Markdown files of `files`
    QStringList subfolders; // without hidden ones and the program's folder bundles
    QStringList files;      // without hidden ones
};

// One line of a binder listing or table of contents.
struct Entry
{
    QString name;         // as on disk; the declared text when missing; relative to the
                          // root binder in a table of contents
    QString title;        // empty unless titles were asked for (missing ones: the name)
    bool inOrder = false; // part of the reading order
    bool missing = false; // declared, but neither a note nor a sub-folder
    bool isFolder = false;
    qint32 depth = 0;
};

FolderScan scanFolder(const QString &folder);
// Numbers by value, case ignored, ties broken by the exact text.
void sortNatural(QStringList &names);
// The names in natural order, the folder's declared chapters first in their order.
QStringList applyOrder(const QString &folder, const QStringList &names);
QStringList orderedNotes(const QString &folder);
QStringList orderedFiles(const QString &folder);
QList<Entry> entries(const QString &folder, bool withTitles);
QString cachedTitle(const QString &notePath);

} // namespace binder
