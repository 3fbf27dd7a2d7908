#pragma once

#include "platform/crashprobe.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

// The records that a crash capture fills and that a report is built from. They live in
// storage reserved at start-up, so that a failing thread never allocates.
namespace crashreport {

inline constexpr int kMaxFrames = 32;
inline constexpr int kMaxModules = 512;
inline constexpr std::size_t kReportBufferSize = 65536;
inline constexpr std::size_t kWhatSize = 512;
// Room for a report path: 219 characters of folder, a name, up to 4 bytes per character.
inline constexpr std::size_t kPathBufferSize = 1024;

struct StackFrame
{
    std::uint64_t address = 0;
    std::uint64_t offset = 0; // from the base of its module
    char module[64] = {};     // file name only; empty when the address lies in no module
};

using ModuleEntry = crashprobe::Module;

struct CrashRecord
{
    const char *kind = "crash";
    std::uint8_t hasCode = 0;
    std::uint32_t code = 0;
    const char *codeName = nullptr;
    const char *access = nullptr;
    std::uint8_t hasTarget = 0;
    std::uint64_t target = 0;
    char what[kWhatSize] = {};
    const char *threadTag = "main";
    std::uint32_t threadId = 0;
    std::uint64_t durationMs = 0;
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    StackFrame frames[kMaxFrames];
    int frameCount = 0;
    std::uint8_t stackUnavailable = 0;
    std::int64_t privateBytes = -1;
    std::int64_t commitUsedBytes = -1;
    std::int64_t commitLimitBytes = -1;
    std::int64_t gdiObjects = -1;
    std::int64_t userObjects = -1;
    std::int64_t handles = -1;
    std::int64_t threads = -1;
    ModuleEntry modules[kMaxModules];
    int moduleCount = 0;
};

struct BuildInfo
{
    char headerText[2048] = {};
    char version[32] = {};
    char label[32] = {};
    char edition[16] = {};
    char pdbName[64] = {};
    char pdbGuid[48] = {};
    std::uint32_t pdbAge = 0;
    char os[64] = {};
    char arch[16] = {};
    char qtVersion[32] = {};
    int cores = 0;
    std::uint64_t ramTotalMb = 0;
};

// Every byte zero, the resource figures -1, kind "crash" and thread tag "main".
void resetRecord(CrashRecord *record);

// Process-wide state of the reporter, written at install.
BuildInfo &buildInfo();
// The report folder with a trailing slash, empty until install prepared it.
const char *reportFolder();
std::size_t reportFolderLength();
// Qt warnings logged so far.
std::atomic<std::uint64_t> &warningCounter();

// Copies at most cap - 1 bytes and a NUL, never ending inside a UTF-8 sequence.
void copyText(char *dst, std::size_t cap, const char *src);

} // namespace crashreport
