#include "terminal/session/conptywriter.h"

void ConPtyWriter::enqueue(const QByteArray &bytes)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stop)
            return;
        m_fifo.push_back(bytes);
    }
    m_cond.notify_one();
}

void ConPtyWriter::requestStop()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_cond.notify_all();
}

void ConPtyWriter::run()
{
    for (;;) {
        QByteArray chunk;
        {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_cond.wait(lock, [this] { return !m_fifo.empty() || m_stop; });
            if (m_fifo.empty())
                return;
            chunk = std::move(m_fifo.front());
            m_fifo.pop_front();
        }
        qint64 done = 0;
        while (done < chunk.size()) {
            const qint64 n = pseudoconsole::writeSome(
                m_fd, chunk.constData() + done, chunk.size() - done, m_waker);
            if (n <= 0)
                return;
            done += n;
        }
    }
}
