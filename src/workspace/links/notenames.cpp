#include "workspace/links/notenames.h"

#include "app/runtime/inflight.h"
#include "workspace/aliasindex.h"

#include <QDateTime>
#include <QDir>
#include <QSet>

#include <algorithm>
#include <limits>

namespace notenames {

namespace {

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

void refresh(const QString &root)
{
    NameCache &cache = NameCache::instance();
    try {
        NoteScan scan = notelinks::scanNotes(root);
        QMutexLocker lock(&cache.mutex);
        auto it = cache.entries.find(root);
        if (it == cache.entries.end())
            return;
        it->refreshing = false;
        it->scan = std::move(scan);
        it->stamp = nowMs();
    } catch (...) {
        QMutexLocker lock(&cache.mutex);
        auto it = cache.entries.find(root);
        if (it != cache.entries.end())
            it->refreshing = false;
        throw;
    }
}

} // namespace

NameCache &NameCache::instance()
{
    // Never destroyed: background refreshes may still run while the process ends.
    static NameCache *cache = new NameCache;
    return *cache;
}

QStringList forWorkspace(const QString &root)
{
    if (root.isEmpty())
        return {};
    NameCache &cache = NameCache::instance();
    const qint64 now = nowMs();
    {
        QMutexLocker lock(&cache.mutex);
        auto it = cache.entries.find(root);
        if (it != cache.entries.end()) {
            if (now - it->stamp > kFreshMs && !it->refreshing) {
                it->refreshing = true;
                const QString copy = root;
                if (!inflight::start("note-names-refresh", [copy] { refresh(copy); }))
                    it->refreshing = false;
            }
            return it->scan.names;
        }
    }
    NoteScan scan = notelinks::scanNotes(root);
    QMutexLocker lock(&cache.mutex);
    if (!cache.entries.contains(root) && cache.entries.size() >= kMaxRoots) {
        auto oldest = cache.entries.end();
        qint64 stamp = std::numeric_limits<qint64>::max();
        for (auto it = cache.entries.begin(); it != cache.entries.end(); ++it) {
            if (it->stamp < stamp) {
                stamp = it->stamp;
                oldest = it;
            }
        }
        if (oldest != cache.entries.end())
            cache.entries.erase(oldest);
    }
    NameCache::Entry &entry = cache.entries[root];
    entry.scan = std::move(scan);
    entry.stamp = now;
    return entry.scan.names;
}

QString pathFor(const QString &root, const QString &name)
{
    if (root.isEmpty() || name.isEmpty())
        return QString();
    NameCache &cache = NameCache::instance();
    QMutexLocker lock(&cache.mutex);
    const auto it = cache.entries.constFind(root);
    if (it == cache.entries.cend())
        return QString();
    const QString relative = it->scan.pathByName.value(name.toLower());
    if (relative.isEmpty())
        return QString();
    return QDir::cleanPath(QDir(root).absoluteFilePath(relative));
}

QStringList completionNames(const QString &root)
{
    QStringList names = forWorkspace(root);
    if (root.isEmpty())
        return names;
    QSet<QString> lower;
    for (const QString &name : std::as_const(names))
        lower.insert(name.toLower());
    QStringList extras;
    const noteindex::AliasIndex aliases = noteindex::cachedAliases(root);
    for (auto it = aliases.paths.cbegin(); it != aliases.paths.cend(); ++it) {
        if (lower.contains(it.key()))
            continue;
        const QString shown = aliases.display.value(it.key());
        extras << (shown.isEmpty() ? it.key() : shown);
    }
    std::sort(extras.begin(), extras.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return names + extras;
}

} // namespace notenames
