#include "terminal/session/conptyreader.h"

#include "terminal/session/conpty.h"
#include "terminal/session/ptyoutputqueue.h"

ConPtyReader::ConPtyReader(int fd,
                           ConPty *pty,
                           std::shared_ptr<std::atomic<bool>> alive,
                           std::shared_ptr<PtyOutputQueue> queue)
    : m_fd(fd)
    , m_pty(pty)
    , m_alive(std::move(alive))
    , m_queue(std::move(queue))
{}

void ConPtyReader::closeConsole()
{
    m_consoleClosed.store(true);
    m_waker.wake();
}

void ConPtyReader::run()
{
    // After the program has ended, children it left behind may keep the terminal open; what
    // the program printed is already buffered, so a short quiet spell ends the output.
    constexpr int drainQuietMs = 150;
    char buf[8192];
    bool draining = false;
    PtyOutputQueue &q = *m_queue;
    for (;;) {
        const qint64 n
            = pseudoconsole::readSome(m_fd, buf, sizeof buf, m_waker, draining ? drainQuietMs : -1);
        if (n == -2) {
            m_waker.clear();
            if (isCancelled())
                break;
            if (m_consoleClosed.load())
                draining = true;
            continue;
        }
        if (n <= 0)
            break;
        bool post = false;
        {
            std::unique_lock<std::mutex> lock(q.mutex);
            for (;;) {
                if (q.closed)
                    break;
                if (q.unread() < q.limit) {
                    q.buffer.append(buf, static_cast<qsizetype>(n));
                    if (!q.drainPending) {
                        q.drainPending = true;
                        post = true;
                    }
                    break;
                }
                q.cond.wait(lock);
            }
        }
        if (post)
            ConPty::postDelivery(m_pty, m_alive, m_queue);
    }
    bool post = false;
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        if (!q.closed) {
            q.eof = true;
            if (!q.drainPending) {
                q.drainPending = true;
                post = true;
            }
        }
    }
    if (post)
        ConPty::postDelivery(m_pty, m_alive, m_queue);
}
