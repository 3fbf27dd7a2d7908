#include "platform/crashsignals.h"

#include "platform/crashprobe.h"
#include "platform/mappingguard.h"

#include <QtGlobal>

#include <atomic>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <csignal>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <ucontext.h>
#include <unistd.h>
#endif

namespace crashsignals {

#ifdef Q_OS_LINUX

namespace {

constexpr int kFatalSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGTRAP, SIGABRT};

Handler g_onFault = nullptr;
Handler g_onAbort = nullptr;
std::atomic<bool> g_installed{false};
int g_sampleSignal = 0;

alignas(16) char g_mainAltStack[65536];

enum SampleState { Idle, Requested, Writing, Done, Abandoned };
std::atomic<int> g_sampleState{Idle};
std::uintptr_t g_sampleAddresses[64];
std::atomic<int> g_sampleMax{0};
int g_sampleCount = 0;

const char *signalName(int signo)
{
    switch (signo) {
    case SIGSEGV:
        return "SIGSEGV";
    case SIGBUS:
        return "SIGBUS";
    case SIGILL:
        return "SIGILL";
    case SIGFPE:
        return "SIGFPE";
    case SIGTRAP:
        return "SIGTRAP";
    case SIGABRT:
        return "SIGABRT";
    default:
        return "signal";
    }
}

void registers(const void *context, std::uintptr_t *pc, std::uintptr_t *sp, long *error)
{
    const auto *uc = static_cast<const ucontext_t *>(context);
    *pc = 0;
    *sp = 0;
    *error = -1;
    if (!uc)
        return;
#if defined(__x86_64__)
    *pc = std::uintptr_t(uc->uc_mcontext.gregs[REG_RIP]);
    *sp = std::uintptr_t(uc->uc_mcontext.gregs[REG_RSP]);
    *error = long(uc->uc_mcontext.gregs[REG_ERR]);
#elif defined(__aarch64__)
    *pc = std::uintptr_t(uc->uc_mcontext.pc);
    *sp = std::uintptr_t(uc->uc_mcontext.sp);
#endif
}

const char *accessOf(long error)
{
    // The page-fault error code of x86: bit 4 an instruction fetch, bit 1 a write.
    if (error < 0)
        return "unknown";
    if (error & 0x10)
        return "dep";
    if (error & 0x2)
        return "write";
    return "read";
}

void describe(int signo, const siginfo_t *info, const void *context, Fault *f)
{
    long error = -1;
    registers(context, &f->pc, &f->sp, &error);
    f->signalNumber = signo;
    f->signalName = signalName(signo);
    const auto target
        = std::uint64_t(reinterpret_cast<std::uintptr_t>(info ? info->si_addr : nullptr));
    const int code = info ? info->si_code : 0;
    f->hasCode = signo != SIGABRT;
    switch (signo) {
    case SIGSEGV: {
        // A fault next to the stack pointer is the guard page below an exhausted stack.
        const bool overflow = f->sp && target + 65536 >= f->sp && target <= f->sp + 65536;
        f->code = overflow ? 0xC00000FDu : 0xC0000005u;
        if (!overflow) {
            f->access = accessOf(error);
            f->hasTarget = true;
            f->target = target;
        }
        break;
    }
    case SIGBUS:
        if (code == BUS_ADRALN) {
            f->code = 0x80000002u;
        } else {
            f->code = 0xC0000006u;
            f->access = accessOf(error);
            f->hasTarget = true;
            f->target = target;
        }
        break;
    case SIGILL:
        f->code = code == ILL_PRVOPC || code == ILL_PRVREG ? 0xC0000096u : 0xC000001Du;
        break;
    case SIGFPE:
        switch (code) {
        case FPE_INTDIV:
            f->code = 0xC0000094u;
            break;
        case FPE_INTOVF:
            f->code = 0xC0000095u;
            break;
        case FPE_FLTDIV:
            f->code = 0xC000008Eu;
            break;
        case FPE_FLTOVF:
            f->code = 0xC0000091u;
            break;
        case FPE_FLTUND:
            f->code = 0xC0000093u;
            break;
        case FPE_FLTRES:
            f->code = 0xC000008Fu;
            break;
        case FPE_FLTSUB:
            f->code = 0xC000008Cu;
            break;
        default:
            f->code = 0xC0000090u;
            break;
        }
        break;
    case SIGTRAP:
        f->code = 0x80000003u;
        break;
    default:
        break;
    }
}

void raiseAgain(int signo)
{
    struct sigaction dfl
    {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(signo, &dfl, nullptr);
    // Still blocked while this handler runs: it is delivered, with its default action,
    // as soon as the handler returns.
    syscall(SYS_tgkill, getpid(), syscall(SYS_gettid), signo);
}

ORVELLE_CRASH_CODE void onSignal(int signo, siginfo_t *info, void *context)
{
    const int savedErrno = errno;
    // A page of a mapped file that another program shortened: not a crash.
    if (signo == SIGBUS && info && mappingguard::absorbFault(info->si_addr)) {
        errno = savedErrno;
        return;
    }
    Fault fault;
    describe(signo, info, context, &fault);
    const Handler handler = signo == SIGABRT ? g_onAbort : g_onFault;
    if (handler)
        handler(fault);
    raiseAgain(signo);
    errno = savedErrno;
}

ORVELLE_CRASH_CODE void onSample(int, siginfo_t *, void *context)
{
    int expected = Requested;
    if (!g_sampleState.compare_exchange_strong(expected, Writing))
        return;
    const int savedErrno = errno;
    std::uintptr_t pc = 0;
    std::uintptr_t sp = 0;
    long error = -1;
    registers(context, &pc, &sp, &error);
    int max = g_sampleMax.load();
    if (max > int(sizeof g_sampleAddresses / sizeof g_sampleAddresses[0]))
        max = int(sizeof g_sampleAddresses / sizeof g_sampleAddresses[0]);
    g_sampleCount = crashprobe::walkStackFrom(pc, sp, g_sampleAddresses, max);
    g_sampleState.store(Done);
    errno = savedErrno;
}

} // namespace

void install(Handler onFault, Handler onAbort)
{
    if (g_installed.exchange(true))
        return;
    g_onFault = onFault;
    g_onAbort = onAbort;
    struct sigaction action
    {};
    action.sa_sigaction = onSignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK;
    // A second fault inside the handler then ends the process at once instead of looping.
    sigemptyset(&action.sa_mask);
    for (int signo : kFatalSignals)
        sigaddset(&action.sa_mask, signo);
    for (int signo : kFatalSignals)
        sigaction(signo, &action, nullptr);

    g_sampleSignal = SIGRTMIN + 7;
    if (g_sampleSignal > SIGRTMAX)
        g_sampleSignal = 0;
    if (g_sampleSignal) {
        struct sigaction sample
        {};
        sample.sa_sigaction = onSample;
        sample.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
        sigemptyset(&sample.sa_mask);
        sigaction(g_sampleSignal, &sample, nullptr);
    }
}

ThreadAltStack::ThreadAltStack(std::size_t bytes)
{
    const long page = sysconf(_SC_PAGESIZE);
    const long minimum = sysconf(_SC_MINSIGSTKSZ);
    std::size_t size = bytes + std::size_t(minimum > 0 ? minimum : MINSIGSTKSZ);
    size = (size + std::size_t(page) - 1) / std::size_t(page) * std::size_t(page);
    void *memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        return;
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = size;
    if (sigaltstack(&stack, nullptr) != 0) {
        munmap(memory, size);
        return;
    }
    m_memory = memory;
    m_size = size;
}

ThreadAltStack::~ThreadAltStack()
{
    if (!m_memory)
        return;
    stack_t off{};
    off.ss_flags = SS_DISABLE;
    sigaltstack(&off, nullptr);
    munmap(m_memory, m_size);
}

void installMainAltStack()
{
    stack_t stack{};
    stack.ss_sp = g_mainAltStack;
    stack.ss_size = sizeof g_mainAltStack;
    sigaltstack(&stack, nullptr);
}

int sampleThreadStack(int threadId, std::uintptr_t *out, int max, int timeoutMs)
{
    if (!g_sampleSignal || threadId <= 0 || max <= 0)
        return 0;
    int idle = g_sampleState.load();
    if (idle != Idle && idle != Done && idle != Abandoned)
        return 0; // an earlier sample never finished
    g_sampleMax = max;
    g_sampleCount = 0;
    g_sampleState.store(Requested);
    if (syscall(SYS_tgkill, getpid(), threadId, g_sampleSignal) != 0) {
        g_sampleState.store(Idle);
        return 0;
    }
    const std::uint64_t deadline = crashprobe::monotonicMs() + std::uint64_t(timeoutMs);
    while (g_sampleState.load() != Done) {
        if (crashprobe::monotonicMs() >= deadline) {
            int expected = Requested;
            if (g_sampleState.compare_exchange_strong(expected, Abandoned))
                return 0;
            // The thread is writing its stack right now: it takes no lock, wait for it.
            if (crashprobe::monotonicMs() >= deadline + 2000)
                return 0;
        }
        crashprobe::sleepMs(2);
    }
    int count = g_sampleCount;
    if (count > max)
        count = max;
    for (int i = 0; i < count; ++i)
        out[i] = g_sampleAddresses[i];
    g_sampleState.store(Idle);
    return count;
}

#else

void install(Handler, Handler) {}

ThreadAltStack::ThreadAltStack(std::size_t) {}

ThreadAltStack::~ThreadAltStack() {}

void installMainAltStack() {}

int sampleThreadStack(int, std::uintptr_t *, int, int)
{
    return 0;
}

#endif

} // namespace crashsignals
