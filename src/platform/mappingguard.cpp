#include "platform/mappingguard.h"

#include <atomic>
#include <cstdint>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <csignal>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace mappingguard {

#ifdef Q_OS_LINUX

namespace {

// Read by the signal handler: fixed slots of atomics, no locks and no allocation.
struct Slot
{
    std::atomic<std::uintptr_t> start{0};
    std::atomic<std::uintptr_t> end{0};
    std::atomic<bool> lost{false};
};

constexpr int kSlots = 64;
Slot g_slots[kSlots];
std::atomic<bool> g_installed{false};
struct sigaction g_previous
{};

void onBus(int signo, siginfo_t *info, void *context)
{
    const int savedErrno = errno;
    const bool absorbed = absorbFault(info ? info->si_addr : nullptr);
    errno = savedErrno;
    if (absorbed)
        return;
    if ((g_previous.sa_flags & SA_SIGINFO) && g_previous.sa_sigaction) {
        g_previous.sa_sigaction(signo, info, context);
        return;
    }
    if (g_previous.sa_handler != SIG_DFL && g_previous.sa_handler != SIG_IGN
        && g_previous.sa_handler) {
        g_previous.sa_handler(signo);
        return;
    }
    // Not ours: the fault comes back at once with the default action.
    struct sigaction dfl
    {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGBUS, &dfl, nullptr);
}

void install()
{
    if (g_installed.exchange(true))
        return;
    struct sigaction action
    {};
    action.sa_sigaction = onBus;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    sigemptyset(&action.sa_mask);
    sigaction(SIGBUS, &action, &g_previous);
}

} // namespace

int watch(const void *start, qint64 length)
{
    if (!start || length <= 0)
        return -1;
    install();
    const auto from = reinterpret_cast<std::uintptr_t>(start);
    for (int i = 0; i < kSlots; ++i) {
        std::uintptr_t expected = 0;
        if (g_slots[i].start.compare_exchange_strong(expected, from)) {
            g_slots[i].lost.store(false);
            g_slots[i].end.store(from + std::uintptr_t(length));
            return i;
        }
    }
    return -1;
}

void unwatch(int slot)
{
    if (slot < 0 || slot >= kSlots)
        return;
    g_slots[slot].end.store(0);
    g_slots[slot].lost.store(false);
    g_slots[slot].start.store(0);
}

bool lostPages(int slot)
{
    return slot >= 0 && slot < kSlots && g_slots[slot].lost.load();
}

bool absorbFault(const void *address)
{
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    if (!at)
        return false;
    for (Slot &slot : g_slots) {
        const std::uintptr_t start = slot.start.load();
        const std::uintptr_t end = slot.end.load();
        if (!start || at < start || at >= end)
            continue;
        // A shortened file loses everything past its new end: zero pages from the faulting
        // one to the end of the range.
        const auto page = std::uintptr_t(sysconf(_SC_PAGESIZE));
        const std::uintptr_t first = at & ~(page - 1);
        const std::uintptr_t last = (end + page - 1) & ~(page - 1);
        void *mapped = mmap(reinterpret_cast<void *>(first),
                            last - first,
                            PROT_READ,
                            MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED,
                            -1,
                            0);
        if (mapped == MAP_FAILED)
            return false;
        slot.lost.store(true);
        return true;
    }
    return false;
}

#else

int watch(const void *, qint64)
{
    return -1;
}

void unwatch(int) {}

bool lostPages(int)
{
    return false;
}

bool absorbFault(const void *)
{
    return false;
}

#endif

} // namespace mappingguard
