#pragma once

#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

class QTimer;

// Notices when the GUI thread stops handling events for more than 10 seconds, writes a
// "hang" report with that thread's stack while it is still stuck, and rewrites the report as
// "hang-recovered" (withdrawing the notice for the next start) once the thread comes back.
class HangWatcher
{
public:
    HangWatcher();
    ~HangWatcher();
    HangWatcher(const HangWatcher &) = delete;
    HangWatcher &operator=(const HangWatcher &) = delete;

private:
    void watch();

    std::unique_ptr<QTimer> m_timer;
    std::atomic<std::int64_t> m_heartbeat{0};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stop = false;
    std::thread m_thread;
};

namespace crashreport {

// Called by the watcher thread.
void recordHang(std::uint64_t ageMs);
void recordHangRecovered(std::uint64_t durationMs);

} // namespace crashreport
