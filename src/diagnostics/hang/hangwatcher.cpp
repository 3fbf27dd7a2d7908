#include "diagnostics/hang/hangwatcher.h"

#include "app/runtime/inflight.h"
#include "diagnostics/crash/capture.h"
#include "diagnostics/crash/reportfiles.h"
#include "platform/crashprobe.h"
#include "platform/crashsignals.h"

#include <QTimer>

#include <chrono>

namespace {

constexpr std::uint64_t kHangMs = 10000;
constexpr std::uint64_t kRecoveredMs = 5000;
constexpr auto kWakeInterval = std::chrono::seconds(2);

// The report written for the current hang, rewritten when the GUI thread comes back.
char g_hangPath[crashreport::kPathBufferSize] = {};

} // namespace

HangWatcher::HangWatcher()
    : m_timer(std::make_unique<QTimer>())
{
    m_heartbeat = std::int64_t(crashprobe::monotonicMs());
    QObject::connect(m_timer.get(), &QTimer::timeout, [this] {
        m_heartbeat = std::int64_t(crashprobe::monotonicMs());
    });
    m_timer->setInterval(1000);
    m_timer->start();
    try {
        m_thread = inflight::spawn("hang-watcher", [this] { watch(); });
    } catch (...) {
        // Without the thread only the heartbeat runs, which harms nothing.
    }
}

HangWatcher::~HangWatcher()
{
    m_timer->stop();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
    m_timer.reset();
}

void HangWatcher::watch()
{
    bool hung = false;
    std::int64_t hungHeartbeat = 0;
    int ticks = 0;
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        if (m_stop)
            return;
        const auto deadline = std::chrono::steady_clock::now() + kWakeInterval;
        m_wake.wait_until(lock, deadline, [this] { return m_stop; });
        if (m_stop)
            return;
        // Reports carry local time; a handler cannot ask for the time zone itself.
        if (++ticks % 30 == 0)
            crashprobe::refreshTimeZone();
        const auto now = std::int64_t(crashprobe::monotonicMs());
        const std::int64_t heartbeat = m_heartbeat.load();
        const std::uint64_t age = now > heartbeat ? std::uint64_t(now - heartbeat) : 0;
        if (!hung) {
            // A debugger that stopped the program is no hang.
            if (age <= kHangMs || crashprobe::debuggerAttached())
                continue;
            hung = true;
            hungHeartbeat = heartbeat;
            lock.unlock();
            crashreport::recordHang(age);
            lock.lock();
        } else {
            if (age >= kRecoveredMs)
                continue;
            hung = false;
            const std::uint64_t duration
                = heartbeat > hungHeartbeat ? std::uint64_t(heartbeat - hungHeartbeat) : age;
            lock.unlock();
            crashreport::recordHangRecovered(duration);
            lock.lock();
        }
    }
}

namespace crashreport {

void recordHang(std::uint64_t ageMs)
{
    const int mainThread = mainThreadId();
    if (reportFolderLength() == 0 || mainThread == 0)
        return;
    CaptureSet &set = hangSet();
    CrashRecord *record = &set.record;
    resetRecord(record);
    record->kind = "hang";
    record->durationMs = ageMs;
    record->threadTag = "main";
    record->threadId = std::uint32_t(mainThread);
    const int count = crashsignals::sampleThreadStack(mainThread, set.addresses, kMaxFrames, 1000);
    captureLocalTime(record);
    captureResources(record);
    captureModules(record, set.text, sizeof set.text);
    resolveFrames(record, set.addresses, count);
    record->stackUnavailable = record->frameCount == 0 ? 1 : 0;
    g_hangPath[0] = '\0';
    writeReport(*record, set.text, g_hangPath, true, false);
}

void recordHangRecovered(std::uint64_t durationMs)
{
    if (!g_hangPath[0])
        return;
    CaptureSet &set = hangSet();
    set.record.durationMs = durationMs;
    set.record.kind = "hang-recovered";
    writeReport(set.record, set.text, g_hangPath, false, true);
    removePendingMarker();
    g_hangPath[0] = '\0';
}

} // namespace crashreport
