#include "app/runtime/inflight.h"

#include "platform/crashsignals.h"

#include <QtGlobal>

#include <atomic>
#include <exception>
#include <system_error>
#include <thread>

namespace inflight {

namespace {

thread_local const char *t_label = nullptr;
std::atomic<int> g_running{0};

class LabelScope
{
public:
    explicit LabelScope(const char *label)
        : m_previous(t_label)
    {
        t_label = label;
    }
    ~LabelScope() { t_label = m_previous; }

private:
    const char *m_previous;
};

} // namespace

bool runLabelled(const char *label, const std::function<void()> &job)
{
    LabelScope scope(label);
    try {
        job();
        return true;
    } catch (const std::exception &e) {
        qWarning("inflight: thread '%s' threw: %s", label, e.what());
    } catch (...) {
        qWarning("inflight: thread '%s' threw a non-std exception", label);
    }
    return false;
}

namespace {

std::thread launch(const char *label, std::function<void()> job, bool counted)
{
    return std::thread([label, job = std::move(job), counted] {
        // Room for the crash reporter's signal handler when this thread's stack overflows.
        crashsignals::ThreadAltStack altStack(32 * 1024);
        runLabelled(label, job);
        if (counted)
            g_running.fetch_sub(1);
    });
}

} // namespace

std::thread spawn(const char *label, std::function<void()> job)
{
    return launch(label, std::move(job), false);
}

bool start(const char *label, std::function<void()> job)
{
    try {
        g_running.fetch_add(1);
        launch(label, std::move(job), true).detach();
        return true;
    } catch (const std::system_error &e) {
        g_running.fetch_sub(1);
        qWarning("inflight: could not start thread '%s': %s", label, e.what());
    }
    return false;
}

const char *currentLabel()
{
    return t_label;
}

int running()
{
    return g_running.load();
}

} // namespace inflight
