#include "workspace/noteindexcache.h"

#include "app/store/apppaths.h"
#include "app/files/fileio.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <functional>

namespace noteindex {

namespace {

QStringList stringList(const QJsonValue &v)
{
    QStringList out;
    for (const QJsonValue &e : v.toArray())
        out << (e.isString() ? e.toString() : QString());
    return out;
}

QMap<QString, QString> stringMap(const QJsonValue &v)
{
    QMap<QString, QString> out;
    const QJsonObject o = v.toObject();
    for (auto it = o.begin(); it != o.end(); ++it)
        out.insert(it.key(), it.value().isString() ? it.value().toString() : QString());
    return out;
}

qint64 truncated(const QJsonValue &v, qint64 fallback)
{
    return v.isDouble() ? static_cast<qint64>(std::trunc(v.toDouble())) : fallback;
}

// Reads JSON Lines in pieces so that one huge line never needs more than it holds.
void forEachObject(const QString &path, const std::function<void(const QJsonObject &)> &visit)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return;
    QByteArray line;
    while (!f.atEnd()) {
        const QByteArray piece = f.readLine(64 * 1024);
        line += piece;
        if (!piece.endsWith('\n') && !f.atEnd())
            continue;
        const QByteArray trimmed = line.trimmed();
        line.clear();
        if (trimmed.isEmpty())
            continue;
        const QJsonDocument doc = QJsonDocument::fromJson(trimmed);
        if (!doc.isObject())
            continue;
        const QJsonObject o = doc.object();
        const QJsonValue p = o.value(QLatin1String("path"));
        if (!p.isString() || p.toString().isEmpty())
            continue;
        visit(o);
    }
}

QJsonArray toArray(const QStringList &list)
{
    QJsonArray a;
    for (const QString &s : list)
        a.append(s);
    return a;
}

QJsonObject toObject(const QMap<QString, QString> &map)
{
    QJsonObject o;
    for (auto it = map.begin(); it != map.end(); ++it)
        o.insert(it.key(), it.value());
    return o;
}

} // namespace

QString cacheFile(const QString &workspaceRoot)
{
    const QString root = QDir::cleanPath(QFileInfo(workspaceRoot).absoluteFilePath());
    const QByteArray digest
        = QCryptographicHash::hash(root.toUtf8(), QCryptographicHash::Sha1).toHex();
    return apppaths::cacheDir() + QStringLiteral("/noteindex/") + QString::fromLatin1(digest)
           + QStringLiteral(".jsonl");
}

QString canvasCacheFile(const QString &cachePath)
{
    QString p = cachePath;
    if (p.endsWith(QLatin1String(".jsonl")))
        p.chop(6);
    return p + QStringLiteral(".canvas.jsonl");
}

QHash<QString, Entry> readCache(const QString &cachePath)
{
    QHash<QString, Entry> out;
    forEachObject(cachePath, [&out](const QJsonObject &o) {
        Entry e;
        e.path = o.value(QLatin1String("path")).toString();
        e.title = o.value(QLatin1String("title")).toString();
        e.tags = stringList(o.value(QLatin1String("tags")));
        e.aliases = stringList(o.value(QLatin1String("aliases")));
        e.tool = o.value(QLatin1String("tool")) == QJsonValue(true);
        e.mtime = truncated(o.value(QLatin1String("mtime")), 0);
        e.size = truncated(o.value(QLatin1String("size")), -1);
        e.words = o.value(QLatin1String("words")).toInt();
        e.links = o.value(QLatin1String("links")).toInt();
        e.backlinks = o.value(QLatin1String("backlinks")).toInt();
        e.linkTargets = stringList(o.value(QLatin1String("linkTargets")));
        e.frontmatter = stringMap(o.value(QLatin1String("frontmatter")));
        e.listKeys = stringList(o.value(QLatin1String("listKeys")));
        e.nestedKeys = stringList(o.value(QLatin1String("nestedKeys")));
        e.fmv = o.value(QLatin1String("fmv")).toInt();
        e.image = o.value(QLatin1String("image")).toString();
        e.task = stringMap(o.value(QLatin1String("task")));
        out.insert(e.path, e);
    });
    return out;
}

bool writeCache(const QString &cachePath, const QList<Entry> &entries)
{
    if (!QDir().mkpath(QFileInfo(cachePath).absolutePath()))
        return false;
    QList<Entry> sorted = entries;
    std::stable_sort(sorted.begin(), sorted.end(), [](const Entry &a, const Entry &b) {
        return a.path.compare(b.path, Qt::CaseInsensitive) < 0;
    });
    QByteArray bytes;
    for (const Entry &e : sorted) {
        QJsonObject o;
        o.insert(QLatin1String("path"), e.path);
        o.insert(QLatin1String("title"), e.title);
        o.insert(QLatin1String("tags"), toArray(e.tags));
        if (!e.aliases.isEmpty())
            o.insert(QLatin1String("aliases"), toArray(e.aliases));
        if (e.tool)
            o.insert(QLatin1String("tool"), true);
        o.insert(QLatin1String("mtime"), e.mtime);
        if (e.size >= 0)
            o.insert(QLatin1String("size"), e.size);
        o.insert(QLatin1String("words"), e.words);
        o.insert(QLatin1String("links"), e.links);
        o.insert(QLatin1String("backlinks"), e.backlinks);
        o.insert(QLatin1String("linkTargets"), toArray(e.linkTargets));
        o.insert(QLatin1String("frontmatter"), toObject(e.frontmatter));
        if (!e.listKeys.isEmpty())
            o.insert(QLatin1String("listKeys"), toArray(e.listKeys));
        if (!e.nestedKeys.isEmpty())
            o.insert(QLatin1String("nestedKeys"), toArray(e.nestedKeys));
        if (e.fmv > 0)
            o.insert(QLatin1String("fmv"), e.fmv);
        if (!e.image.isEmpty())
            o.insert(QLatin1String("image"), e.image);
        if (!e.task.isEmpty())
            o.insert(QLatin1String("task"), toObject(e.task));
        bytes += QJsonDocument(o).toJson(QJsonDocument::Compact);
        bytes += '\n';
    }
    // An unchanged index keeps its file time, which the alias memo relies on.
    QFile old(cachePath);
    if (old.size() == bytes.size() && old.open(QIODevice::ReadOnly) && old.readAll() == bytes)
        return true;
    return fileio::saveAtomically(cachePath, bytes);
}

QHash<QString, CanvasEntry> readCanvasCache(const QString &canvasCachePath)
{
    QHash<QString, CanvasEntry> out;
    forEachObject(canvasCachePath, [&out](const QJsonObject &o) {
        CanvasEntry e;
        e.path = o.value(QLatin1String("path")).toString();
        e.mtime = truncated(o.value(QLatin1String("mtime")), 0);
        e.size = truncated(o.value(QLatin1String("size")), -1);
        e.linkTargets = stringList(o.value(QLatin1String("linkTargets")));
        e.tags = stringList(o.value(QLatin1String("tags")));
        e.aliases = stringList(o.value(QLatin1String("aliases")));
        e.v = o.value(QLatin1String("v")).toInt();
        out.insert(e.path, e);
    });
    return out;
}

} // namespace noteindex
