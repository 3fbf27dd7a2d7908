#include "app/core/connectionpool.h"

#include <QLocalSocket>

ConnectionPool::ConnectionPool(QObject *parent, int maxConnections, qint64 maxBytes)
    : QObject(parent)
    , m_maxConnections(qMax(1, maxConnections))
    , m_maxBytes(maxBytes)
{
    m_clock.start();
}

void ConnectionPool::add(QLocalSocket *socket)
{
    if (!socket || m_entries.contains(socket))
        return;
    while (m_entries.size() >= m_maxConnections) {
        QObject *victim = nullptr;
        Entry chosen;
        for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
            const bool better = !victim || (chosen.busy && !it->busy)
                                || (chosen.busy == it->busy
                                    && it->lastActivity < chosen.lastActivity);
            if (better) {
                victim = it.key();
                chosen = it.value();
            }
        }
        forget(victim);
        if (auto *old = qobject_cast<QLocalSocket *>(victim)) {
            old->abort();
            old->deleteLater();
        }
    }
    Entry entry;
    entry.lastActivity = m_clock.elapsed();
    m_entries.insert(socket, entry);
    connect(socket, &QObject::destroyed, this, &ConnectionPool::forget);
    connect(socket, &QLocalSocket::disconnected, this, [this, socket] { forget(socket); });
}

void ConnectionPool::touch(QLocalSocket *socket)
{
    auto it = m_entries.find(socket);
    if (it != m_entries.end())
        it->lastActivity = m_clock.elapsed();
}

void ConnectionPool::setBusy(QLocalSocket *socket, bool busy)
{
    auto it = m_entries.find(socket);
    if (it != m_entries.end()) {
        it->busy = busy;
        it->lastActivity = m_clock.elapsed();
    }
}

bool ConnectionPool::reserve(QLocalSocket *socket, qint64 bytes)
{
    auto it = m_entries.find(socket);
    if (it == m_entries.end() || bytes < 0 || m_reserved + bytes > m_maxBytes)
        return false;
    it->bytes += bytes;
    m_reserved += bytes;
    return true;
}

void ConnectionPool::forget(QObject *socket)
{
    auto it = m_entries.find(socket);
    if (it == m_entries.end())
        return;
    m_reserved -= it->bytes;
    m_entries.erase(it);
    disconnect(socket, nullptr, this, nullptr);
}
