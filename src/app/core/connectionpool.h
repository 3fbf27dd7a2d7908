#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QObject>

class QLocalSocket;

// The open connections of the single-instance server. Their number is capped, closing the
// connection idle the longest first, and the bytes that bridge requests may hold at once are
// capped across all connections, so no crowd of peers can use up descriptors or memory.
class ConnectionPool : public QObject
{
    Q_OBJECT

public:
    static constexpr int DefaultMaxConnections = 64;
    static constexpr qint64 DefaultMaxBytes = qint64(256) * 1024 * 1024;

    explicit ConnectionPool(QObject *parent = nullptr,
                            int maxConnections = DefaultMaxConnections,
                            qint64 maxBytes = DefaultMaxBytes);

    // Takes a new connection; when the cap is reached the one idle the longest (else the
    // oldest busy one) is aborted first.
    void add(QLocalSocket *socket);
    // Something happened on the connection: it is the least likely to be closed next.
    void touch(QLocalSocket *socket);
    // A connection whose request is being answered is closed only when all are busy.
    void setBusy(QLocalSocket *socket, bool busy);
    // Holds `bytes` for the connection's request until it closes; false (nothing held) when
    // that would pass the cap across all connections.
    bool reserve(QLocalSocket *socket, qint64 bytes);

    int count() const { return int(m_entries.size()); }
    qint64 reservedBytes() const { return m_reserved; }

private:
    struct Entry
    {
        qint64 lastActivity = 0;
        qint64 bytes = 0;
        bool busy = false;
    };

    void forget(QObject *socket);

    QHash<QObject *, Entry> m_entries;
    QElapsedTimer m_clock;
    int m_maxConnections;
    qint64 m_maxBytes;
    qint64 m_reserved = 0;
};
