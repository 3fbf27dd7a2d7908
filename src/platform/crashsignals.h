#pragma once

#include <cstddef>
#include <cstdint>

// The fatal signals of the process, turned into calls of the crash reporter. Handlers run
// on an alternate signal stack, so that a stack overflow still leaves room for them; after
// the reporter returns, the signal is raised again with its default action and the process
// ends as it would have without the reporter.
namespace crashsignals {

// A fatal signal, described as a crash report describes it. The code is the matching
// Windows exception code, so that reports read the same on every system.
struct Fault
{
    int signalNumber = 0;
    const char *signalName = nullptr; // "SIGSEGV", "SIGABRT" ...
    std::uint32_t code = 0;
    bool hasCode = false;
    const char *access = nullptr; // "read", "write", "dep", "unknown" or null
    bool hasTarget = false;
    std::uint64_t target = 0;
    std::uintptr_t pc = 0; // the interrupted instruction
    std::uintptr_t sp = 0;
};

using Handler = void (*)(const Fault &fault);

// Installs the handlers of the faults (segmentation, bus, illegal instruction, arithmetic,
// trap) and of SIGABRT, and the handler that samples another thread's stack. Once only.
void install(Handler onFault, Handler onAbort);

// An alternate signal stack for the calling thread, for the life of the object.
class ThreadAltStack
{
public:
    explicit ThreadAltStack(std::size_t bytes);
    ~ThreadAltStack();
    ThreadAltStack(const ThreadAltStack &) = delete;
    ThreadAltStack &operator=(const ThreadAltStack &) = delete;

private:
    void *m_memory = nullptr;
    std::size_t m_size = 0;
};

// Gives the calling (main) thread a static alternate signal stack of 64 KiB.
void installMainAltStack();

// The stack of another thread of this process, innermost first, captured by interrupting
// it with a signal; 0 when it did not answer within the timeout. One caller at a time.
int sampleThreadStack(int threadId, std::uintptr_t *out, int max, int timeoutMs);

} // namespace crashsignals
