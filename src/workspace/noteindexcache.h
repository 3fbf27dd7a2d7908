#pragma once

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The note index of a workspace as it persists between runs: one JSON object per note in a
// JSON Lines file of the profile's cache folder, and one per canvas beside it.
namespace noteindex {

struct Entry
{
    QString path;
    QString title;
    QStringList tags;
    QStringList aliases;
    qint64 mtime = 0;
    qint64 size = -1;
    qint32 words = 0;
    qint32 links = 0;
    qint32 backlinks = 0;
    QStringList linkTargets;
    QMap<QString, QString> frontmatter;
    QStringList listKeys;
    QStringList nestedKeys;
    qint32 fmv = 0;
    bool tool = false;
    QString image;
    QMap<QString, QString> task;
};

struct CanvasEntry
{
    QString path;
    qint64 mtime = 0;
    qint64 size = -1;
    QStringList linkTargets;
    QStringList tags;
    QStringList aliases;
    qint32 v = 0;
};

QString cacheFile(const QString &workspaceRoot);
QString canvasCacheFile(const QString &cachePath);
QHash<QString, Entry> readCache(const QString &cachePath);
bool writeCache(const QString &cachePath, const QList<Entry> &entries);
QHash<QString, CanvasEntry> readCanvasCache(const QString &canvasCachePath);

} // namespace noteindex
