#include "diagnostics/crash/crashrecord.h"

#include <cstring>

namespace crashreport {

ORVELLE_CRASH_CODE void resetRecord(CrashRecord *record)
{
    // No temporary: a record is far larger than the stack a signal handler runs on.
    std::memset(static_cast<void *>(record), 0, sizeof *record);
    record->kind = "crash";
    record->threadTag = "main";
    record->privateBytes = -1;
    record->commitUsedBytes = -1;
    record->commitLimitBytes = -1;
    record->gdiObjects = -1;
    record->userObjects = -1;
    record->handles = -1;
    record->threads = -1;
}

void copyText(char *dst, std::size_t cap, const char *src)
{
    if (!dst || cap == 0)
        return;
    std::size_t n = 0;
    while (src && src[n] && n + 1 < cap)
        ++n;
    if (src && src[n])
        n = crashprobe::utf8Prefix(src, n);
    if (n)
        std::memcpy(dst, src, n);
    dst[n] = '\0';
}

} // namespace crashreport
