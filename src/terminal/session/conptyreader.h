#pragma once

#include "terminal/session/synciothread.h"

#include <atomic>
#include <memory>

class ConPty;
struct PtyOutputQueue;

// Reads what the program prints and queues it for the GUI thread.
class ConPtyReader : public SyncIoThread
{
    Q_OBJECT

public:
    ConPtyReader(int fd,
                 ConPty *pty,
                 std::shared_ptr<std::atomic<bool>> alive,
                 std::shared_ptr<PtyOutputQueue> queue);

    // The program has ended: read what is left and stop when nothing more comes.
    void closeConsole();

protected:
    void run() override;

private:
    int m_fd;
    ConPty *m_pty;
    std::shared_ptr<std::atomic<bool>> m_alive;
    std::shared_ptr<PtyOutputQueue> m_queue;
    std::atomic<bool> m_consoleClosed{false};
};
