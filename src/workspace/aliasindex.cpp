#include "workspace/aliasindex.h"

#include <QFileInfo>
#include <QMutex>

#include <algorithm>
#include <memory>

namespace noteindex {

namespace {

struct MemoRecord
{
    qint64 cacheTime = -1;
    qint64 cacheSize = -1;
    qint64 canvasTime = -1;
    qint64 canvasSize = -1;
    AliasIndex index;
};

// Never destroyed: a build still running on a worker when the program ends may reach them.
QMutex &memoMutex()
{
    static auto *mutex = new QMutex;
    return *mutex;
}
std::unique_ptr<QMap<QString, MemoRecord>> &memoSlot()
{
    static auto *slot = new std::unique_ptr<QMap<QString, MemoRecord>>;
    return *slot;
}

} // namespace

AliasIndex buildAliasIndex(const QList<Entry> &entries)
{
    AliasIndex out;
    for (const Entry &e : entries) {
        if (e.aliases.isEmpty() || e.path.isEmpty())
            continue;
        for (const QString &alias : e.aliases) {
            const QString shown = alias.trimmed();
            const QString key = shown.toLower();
            if (key.isEmpty())
                continue;
            QStringList &list = out.paths[key];
            if (!list.contains(e.path, Qt::CaseInsensitive))
                list << e.path;
            if (!out.display.contains(key))
                out.display.insert(key, shown);
        }
    }
    for (QStringList &list : out.paths) {
        std::stable_sort(list.begin(), list.end(), [](const QString &a, const QString &b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
    }
    return out;
}

namespace {

void stampOf(const QString &path, qint64 *time, qint64 *size)
{
    const QFileInfo fi(path);
    if (!fi.exists()) {
        *time = -1;
        *size = -1;
        return;
    }
    *time = fi.lastModified().toMSecsSinceEpoch();
    *size = fi.size();
}

} // namespace

AliasIndex cachedAliases(const QString &workspaceRoot, const QString &cachePath)
{
    if (workspaceRoot.isEmpty())
        return AliasIndex();
    const QString cache = cachePath.isEmpty() ? cacheFile(workspaceRoot) : cachePath;
    const QString canvas = canvasCacheFile(cache);
    MemoRecord fresh;
    stampOf(cache, &fresh.cacheTime, &fresh.cacheSize);
    stampOf(canvas, &fresh.canvasTime, &fresh.canvasSize);
    {
        QMutexLocker lock(&memoMutex());
        auto &memo = memoSlot();
        if (memo) {
            const auto it = memo->constFind(cache);
            if (it != memo->constEnd() && it->cacheTime == fresh.cacheTime
                && it->cacheSize == fresh.cacheSize && it->canvasTime == fresh.canvasTime
                && it->canvasSize == fresh.canvasSize)
                return it->index;
        }
    }

    // Parsing happens outside the lock so that other workspaces never wait for it.
    QList<Entry> entries;
    if (fresh.cacheSize >= 0)
        entries = readCache(cache).values();
    if (fresh.canvasSize >= 0) {
        for (const CanvasEntry &c : readCanvasCache(canvas)) {
            if (c.aliases.isEmpty())
                continue;
            Entry e;
            e.path = c.path;
            e.aliases = c.aliases;
            entries << e;
        }
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry &a, const Entry &b) {
        return a.path.compare(b.path, Qt::CaseInsensitive) < 0;
    });
    fresh.index = buildAliasIndex(entries);

    QMutexLocker lock(&memoMutex());
    auto &memo = memoSlot();
    if (!memo)
        memo = std::make_unique<QMap<QString, MemoRecord>>();
    memo->insert(cache, fresh);
    return fresh.index;
}

void clearAliasMemo()
{
    QMutexLocker lock(&memoMutex());
    auto &memo = memoSlot();
    memo.reset();
}

} // namespace noteindex
