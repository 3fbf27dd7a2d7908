#pragma once

#include <QByteArray>

#include <condition_variable>
#include <mutex>

// Output of one pseudo console on its way from the reader thread to the GUI thread. The
// reader appends and waits while too much is unread; the GUI thread takes slices.
struct PtyOutputQueue
{
    static constexpr qint64 initialLimit = 4194304;
    static constexpr qint64 sliceSize = 65536;

    std::mutex mutex;
    std::condition_variable cond;
    bool closed = false;
    QByteArray buffer;
    qint64 readOffset = 0;
    qint64 limit = initialLimit;
    bool drainPending = false;
    bool eof = false;
    bool eofReported = false;

    qint64 unread() const { return buffer.size() - readOffset; }

    // Under the mutex: drops everything and lets nobody wait any more.
    void closeLocked()
    {
        closed = true;
        buffer.clear();
        readOffset = 0;
    }

    void close()
    {
        {
            std::lock_guard<std::mutex> lock(mutex);
            closeLocked();
        }
        cond.notify_all();
    }
};
