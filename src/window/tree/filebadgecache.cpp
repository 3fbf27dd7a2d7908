#include "window/tree/filebadgecache.h"

#include "app/runtime/inflight.h"
#include "database/connections/zucseam.h"
#include "window/tree/originindex.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QPointer>
#include <QTimer>

namespace filebadge {

namespace {
constexpr qint64 kFreshMs = 3000;
constexpr int kMaxEntries = 4096;
} // namespace

Cache *Cache::instance()
{
    static Cache *cache = [] {
        auto *c = new Cache;
        QObject::connect(
            ZucRegistry::instance(), &ZucRegistry::changed, c, [] { OriginIndex::markStale(); });
        return c;
    }();
    return cache;
}

QList<Badge> Cache::badges(const QString &path, const QString &root)
{
    const Provider *provider = providerFor(path);
    if (!provider)
        return {};
    QList<Badge> result;
    if (!provider->fields.isEmpty()) {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        auto it = m_entries.constFind(path);
        if (it != m_entries.cend() && now - it->checkedAtMs < kFreshMs) {
            result = it->badges;
        } else {
            if (!m_pending.contains(path)) {
                m_pending.insert(path);
                if (!m_busy)
                    QTimer::singleShot(0, this, &Cache::startRefresh);
            }
            if (it != m_entries.cend())
                result = it->badges;
        }
    }
    if (provider->fromPath)
        result += provider->fromPath(path, root);
    return result;
}

void Cache::startRefresh()
{
    if (m_busy || m_pending.isEmpty())
        return;
    m_busy = true;
    QList<QPair<QString, CacheEntry>> job;
    job.reserve(m_pending.size());
    for (const QString &path : std::as_const(m_pending))
        job.append({path, m_entries.value(path)});
    m_pending.clear();
    QPointer<Cache> self(this);
    const bool started = inflight::start("filebadge::Cache", [self, job] {
        QList<QPair<QString, CacheEntry>> results;
        results.reserve(job.size());
        for (const auto &item : job)
            results.append({item.first, readBadges(item.first, item.second)});
        QMetaObject::invokeMethod(
            qApp,
            [self, results] {
                if (self)
                    self->applyResults(results);
            },
            Qt::QueuedConnection);
    });
    if (!started)
        m_busy = false;
}

void Cache::applyResults(const QList<QPair<QString, CacheEntry>> &results)
{
    m_busy = false;
    if (m_entries.size() > kMaxEntries)
        m_entries.clear();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    bool changed = false;
    for (const auto &item : results) {
        CacheEntry entry = item.second;
        entry.checkedAtMs = now;
        if (!changed) {
            const QList<Badge> old = m_entries.value(item.first).badges;
            changed = old != entry.badges;
        }
        m_entries.insert(item.first, entry);
    }
    if (!m_pending.isEmpty())
        QTimer::singleShot(0, this, &Cache::startRefresh);
    if (changed)
        emit updated();
}

void Cache::expireForTest()
{
    for (CacheEntry &e : m_entries)
        e.checkedAtMs = 0;
}

} // namespace filebadge
