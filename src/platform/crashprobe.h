#pragma once

#include <cstddef>
#include <cstdint>

// What a crash report reads of the running process. Apart from prepare() and systemInfo(),
// every function is safe inside a signal handler: no heap, no locks, no Qt, only system
// calls over buffers that the caller owns. prepare() snapshots at start-up what cannot be
// looked up safely later: the program's folders, the open /proc files and the time zone.
namespace crashprobe {

// Puts a function of the crash reporter into a section of its own, so that frames of the
// reporter can be told apart and dropped from the top of a captured stack.
#if defined(__GNUC__) && defined(__ELF__)
#define ORVELLE_CRASH_CODE __attribute__((section("orvelle_crash_code"), noinline))
#else
#define ORVELLE_CRASH_CODE
#endif

// True when the address lies in a function marked ORVELLE_CRASH_CODE.
bool isReporterCode(std::uintptr_t address);

// One loaded module (executable, shared library or the kernel's vDSO).
struct Module
{
    std::uint64_t base = 0;
    std::uint32_t size = 0;   // from the first to the last mapping of the file
    std::uint32_t stamp = 0;  // the first four bytes of the ELF build id, 0 when none
    std::uint8_t foreign = 0; // outside the program's folders and the system's library folders
    char name[64] = {};       // file name only, UTF-8
};

struct Resources
{
    std::int64_t privateBytes = -1; // anonymous memory, resident or swapped
    std::int64_t commitUsedBytes = -1;
    std::int64_t commitLimitBytes = -1;
    std::int64_t handles = -1; // open file descriptors
    std::int64_t threads = -1;
};

struct LocalTime
{
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

struct SystemInfo
{
    char os[64] = {};
    char arch[16] = {};
    int cores = 0;
    std::uint64_t ramTotalMb = 0;
    char symbolName[64] = {}; // the module that holds the program's code
    char symbolId[48] = {};   // its build id in upper-case hexadecimal; empty when unknown
};

// Snapshots the program folder (with a trailing slash; ignored when empty or too long) and
// the folder of the program's own library, opens the /proc files read at failure time,
// reserves one file descriptor for the report and loads the unwinder. Call once, early.
void prepare(const char *programFolder);

// Build and system facts; not for a signal handler.
void systemInfo(SystemInfo *out);

// Return addresses of the calling thread, innermost first, without the reporter's own
// leading frames.
int walkStackHere(std::uintptr_t *out, int max);
// Return addresses of the calling thread starting at `pc`, the instruction that a signal
// interrupted; the frames above it (the handler) are dropped. When the unwinder cannot get
// through the signal frame, `pc` alone, and for a call through a null pointer also the
// return address found at `sp`.
int walkStackFrom(std::uintptr_t pc, std::uintptr_t sp, std::uintptr_t *out, int max);

// The loaded modules in address order. `scratch` is a work buffer of a few KiB at least.
int readModules(Module *out, int max, char *scratch, std::size_t scratchSize);
void readResources(Resources *out);

int currentThreadId();
// Milliseconds of a clock that does not advance while the machine sleeps.
std::uint64_t monotonicMs();
// Local wall-clock time, from the time zone offset of the last refresh.
LocalTime localTime();
void refreshTimeZone();
bool debuggerAttached();
void sleepMs(int ms);

// A length of at most n that does not end inside a UTF-8 sequence.
std::size_t utf8Prefix(const char *text, std::size_t n);

// Files, by plain system calls. createFile returns a descriptor or -1; with `exclusive` it
// fails when the file exists and then sets *existed.
int createFile(const char *path, bool exclusive, bool *existed);
bool writeAll(int fd, const char *data, std::size_t size);
void closeFile(int fd);
bool removeFile(const char *path);

} // namespace crashprobe
