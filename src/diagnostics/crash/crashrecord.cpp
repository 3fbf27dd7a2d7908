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

std::size_t utf8Prefix(const char *text, std::size_t n)
{
    std::size_t lead = n;
    while (lead > 0 && n - lead < 4 && (static_cast<unsigned char>(text[lead - 1]) & 0xC0) == 0x80)
        --lead;
    if (lead == 0)
        return n;
    const unsigned char c = static_cast<unsigned char>(text[lead - 1]);
    const std::size_t want = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    return n - (lead - 1) < want ? lead - 1 : n;
}

void copyText(char *dst, std::size_t cap, const char *src)
{
    if (!dst || cap == 0)
        return;
    std::size_t n = 0;
    while (src && src[n] && n + 1 < cap)
        ++n;
    if (src && src[n])
        n = utf8Prefix(src, n);
    if (n)
        std::memcpy(dst, src, n);
    dst[n] = '\0';
}

} // namespace crashreport
