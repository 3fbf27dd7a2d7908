#pragma once

#include "diagnostics/crash/crashrecord.h"

#include <cstddef>
#include <cstdint>

// The text of a crash report, its file name and its signature, built from a record into
// fixed buffers without allocating.
namespace crashreport {

// The bounded appender of the builder: once a byte does not fit, nothing more is appended.
struct TextSink
{
    char *buffer = nullptr;
    std::size_t capacity = 0;
    std::size_t length = 0;
    bool overflow = false;

    void append(const char *text, std::size_t size);
    void append(const char *text);
    void appendDecimal(std::int64_t value, int minDigits = 1);
    void appendUnsigned(std::uint64_t value, int minDigits = 1);
    void appendHex(std::uint64_t value, int minDigits = 1, bool upper = false);
};

// The report text; returns its length (0 for a missing buffer or capacity). The buffer is
// NUL-terminated.
std::size_t buildReport(const CrashRecord &record, char *buffer, std::size_t capacity);
// "falha-", "travamento-" or "erro-" + "yyyyMMdd-HHmmss" (+ "-N" from attempt 2) + ".txt".
std::size_t
reportFileName(const CrashRecord &record, int attempt, char *buffer, std::size_t capacity);
// FNV-1a over the first three frames from the first one outside the system libraries.
std::uint32_t signature(const CrashRecord &record);

} // namespace crashreport
