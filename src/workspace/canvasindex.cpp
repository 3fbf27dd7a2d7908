#include "workspace/canvasindex.h"

#include "app/files/fileio.h"
#include "canvas/jsoncanvas.h"
#include "workspace/links/vaultindex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace noteindex {

namespace {

QJsonArray toArray(const QStringList &list)
{
    QJsonArray a;
    for (const QString &s : list)
        a.append(s);
    return a;
}

bool lessCaseInsensitive(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

} // namespace

QStringList metaValues(const QList<QPair<QString, QJsonValue>> &pairs,
                       const QString &name,
                       const QString &otherName,
                       bool splitCommas)
{
    QStringList out;
    for (const auto &pair : pairs) {
        if (pair.first.compare(name, Qt::CaseInsensitive) != 0
            && pair.first.compare(otherName, Qt::CaseInsensitive) != 0)
            continue;
        if (pair.second.isArray()) {
            for (const QJsonValue &v : pair.second.toArray()) {
                if (v.isString())
                    out << v.toString();
            }
        } else if (pair.second.isString()) {
            if (splitCommas)
                out << pair.second.toString().split(QLatin1Char(','));
            else
                out << pair.second.toString();
        }
    }
    return out;
}

void canvasTagsAndAliases(const jsoncanvas::Canvas &canvas, CanvasEntry *entry)
{
    const QList<QPair<QString, QJsonValue>> pairs = jsoncanvas::frontMatter(canvas);
    if (pairs.isEmpty())
        return;
    for (const QString &raw :
         metaValues(pairs, QStringLiteral("tags"), QStringLiteral("tag"), true)) {
        QString tag = raw.trimmed();
        while (tag.startsWith(QLatin1Char('#')))
            tag = tag.mid(1).trimmed();
        if (tag.isEmpty() || tag.size() > 256 || tag.count(QLatin1Char('/')) > 31)
            continue;
        if (!entry->tags.contains(tag, Qt::CaseInsensitive))
            entry->tags << tag;
    }
    std::sort(entry->tags.begin(), entry->tags.end(), lessCaseInsensitive);
    for (const QString &raw :
         metaValues(pairs, QStringLiteral("aliases"), QStringLiteral("alias"), false)) {
        const QString alias = raw.trimmed();
        if (!alias.isEmpty() && !entry->aliases.contains(alias, Qt::CaseInsensitive))
            entry->aliases << alias;
    }
}

void writeCanvasCache(const QString &canvasCachePath, const QList<CanvasEntry> &entries)
{
    QByteArray bytes;
    for (const CanvasEntry &e : entries) {
        QJsonObject o;
        if (!e.aliases.isEmpty())
            o.insert(QLatin1String("aliases"), toArray(e.aliases));
        o.insert(QLatin1String("linkTargets"), toArray(e.linkTargets));
        o.insert(QLatin1String("mtime"), e.mtime);
        o.insert(QLatin1String("path"), e.path);
        o.insert(QLatin1String("size"), e.size);
        if (!e.tags.isEmpty())
            o.insert(QLatin1String("tags"), toArray(e.tags));
        o.insert(QLatin1String("v"), e.v);
        bytes += QJsonDocument(o).toJson(QJsonDocument::Compact);
        bytes += '\n';
    }
    QFile old(canvasCachePath);
    const bool exists = old.exists();
    // An unchanged index keeps its file time, which the alias memo relies on.
    if (exists && old.size() == bytes.size() && old.open(QIODevice::ReadOnly)
        && old.readAll() == bytes)
        return;
    old.close();
    if (bytes.isEmpty() && !exists)
        return;
    if (!QDir().mkpath(QFileInfo(canvasCachePath).absolutePath()))
        return;
    fileio::saveAtomically(canvasCachePath, bytes);
}

QList<CanvasEntry> canvasEntries(const notelinks::VaultIndex &index, const QString &cachePath)
{
    if (index.root().isEmpty())
        return {};
    const QString cache
        = cachePath.isEmpty() ? canvasCacheFile(cacheFile(index.root())) : cachePath;
    const QHash<QString, CanvasEntry> previous = readCanvasCache(cache);
    const QDir root(index.root());
    QList<CanvasEntry> out;
    for (const QString &abs : index.files()) {
        if (!abs.endsWith(QLatin1String(".canvas"), Qt::CaseInsensitive))
            continue;
        if (out.size() >= kMaxCanvases)
            break;
        const QFileInfo info(abs);
        if (info.size() > kMaxCanvasBytes)
            continue;
        CanvasEntry e;
        e.path = root.relativeFilePath(abs);
        e.mtime = info.lastModified().toMSecsSinceEpoch();
        e.size = info.size();
        const auto cached = previous.constFind(e.path);
        if (cached != previous.constEnd() && cached->mtime == e.mtime && cached->size == e.size
            && cached->v == 2) {
            out << *cached;
            continue;
        }
        jsoncanvas::Canvas canvas;
        if (!jsoncanvas::readFile(abs, kMaxCanvasBytes, &canvas))
            continue;
        for (const QString &target : jsoncanvas::linkTargets(canvas, abs, index))
            e.linkTargets << root.relativeFilePath(target);
        std::sort(e.linkTargets.begin(), e.linkTargets.end(), lessCaseInsensitive);
        canvasTagsAndAliases(canvas, &e);
        e.v = 2;
        out << e;
    }
    writeCanvasCache(cache, out);
    return out;
}

} // namespace noteindex
