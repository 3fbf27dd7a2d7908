#pragma once

#include "terminal/session/synciothread.h"

#include <QByteArray>

#include <condition_variable>
#include <deque>
#include <mutex>

// Writes queued keystrokes and pastes to the program, in order.
class ConPtyWriter : public SyncIoThread
{
    Q_OBJECT

public:
    explicit ConPtyWriter(int fd)
        : m_fd(fd)
    {}

    // Queues bytes unless the writer is stopping.
    void enqueue(const QByteArray &bytes);
    // Writes what is queued, then ends.
    void requestStop();

protected:
    void run() override;

private:
    int m_fd;
    std::mutex m_mutex;
    std::condition_variable m_cond;
    std::deque<QByteArray> m_fifo;
    bool m_stop = false;
};
