#pragma once

#include "platform/pseudoconsole.h"

#include <QThread>

#include <atomic>

// A thread doing blocking terminal I/O whose blocking call another thread can cancel.
class SyncIoThread : public QThread
{
    Q_OBJECT

public:
    explicit SyncIoThread(QObject *parent = nullptr)
        : QThread(parent)
    {}

    // Ends the blocking call in progress (and every later one) from any thread.
    void cancelIo()
    {
        m_cancelled.store(true);
        m_waker.wake();
    }
    bool isCancelled() const { return m_cancelled.load(); }

protected:
    pseudoconsole::Waker m_waker;
    std::atomic<bool> m_cancelled{false};
};
