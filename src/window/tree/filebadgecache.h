#pragma once

#include "window/tree/filebadge.h"

#include <QHash>
#include <QObject>
#include <QSet>

namespace filebadge {

// The process-wide memory of file badges. Lookups answer from memory at once; files are
// read by one background job at a time, and `updated` asks the trees to repaint.
class Cache : public QObject
{
    Q_OBJECT

public:
    static Cache *instance();

    // GUI thread; the root is the tree's workspace folder (may be empty).
    QList<Badge> badges(const QString &path, const QString &root);

    // For tests: what is stored and whether a job runs.
    bool hasEntry(const QString &path) const { return m_entries.contains(path); }
    CacheEntry entry(const QString &path) const { return m_entries.value(path); }
    int entryCount() const { return m_entries.size(); }
    bool isBusy() const { return m_busy; }
    bool isPending(const QString &path) const { return m_pending.contains(path); }

    // Ages every entry so the next lookup refreshes it.
    void expireForTest();

signals:
    void updated();

private:
    Cache() = default;
    void startRefresh();
    void applyResults(const QList<QPair<QString, CacheEntry>> &results);

    QHash<QString, CacheEntry> m_entries;
    QSet<QString> m_pending;
    bool m_busy = false;
};

} // namespace filebadge
