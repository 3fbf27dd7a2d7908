#include "diagnostics/crash/reportbuilder.h"

#include "diagnostics/crash/recentevents.h"

#include <cstring>

namespace crashreport {

namespace {

constexpr char kDefaultHeader[]
    = "Orvelle failure report. This file holds only technical data: where the failure "
      "happened (module + offset), the kind of recent action (button class, shortcut), memory "
      "figures and the loaded libraries. It holds no note text, file names, paths, window "
      "titles, user or computer names.";

constexpr char kVersion[] = "0.11.0";
constexpr char kLabel[] = "0.11";

const char *const kSystemModules[] = {"ntdll",
                                      "kernelbase",
                                      "kernel32",
                                      "ucrtbase",
                                      "vcruntime",
                                      "msvcp",
                                      "libc.so",
                                      "libc-",
                                      "libstdc++",
                                      "libgcc_s",
                                      "libpthread"};

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c + 32) : c;
}

bool isSystemModule(const char *name)
{
    if (!name[0])
        return false;
    for (const char *prefix : kSystemModules) {
        std::size_t k = 0;
        while (prefix[k] && k < 63 && lowerAscii(name[k]) == prefix[k])
            ++k;
        if (!prefix[k])
            return true;
    }
    return false;
}

void newline(TextSink &out)
{
    out.append("\r\n", 2);
}

void section(TextSink &out, const char *name)
{
    newline(out);
    out.append("[");
    out.append(name);
    out.append("]");
    newline(out);
}

void keyStart(TextSink &out, const char *key)
{
    out.append(key);
    out.append(": ");
}

void keyLine(TextSink &out, const char *key, const char *value)
{
    keyStart(out, key);
    out.append(value);
    newline(out);
}

void appendTenths(TextSink &out, std::uint64_t ms)
{
    out.appendUnsigned(ms / 1000);
    out.append(".");
    out.appendUnsigned(ms % 1000 / 100);
}

const char *orDefault(const char *value, const char *fallback)
{
    return value && value[0] ? value : fallback;
}

} // namespace

ORVELLE_CRASH_CODE void TextSink::append(const char *text, std::size_t size)
{
    for (std::size_t k = 0; k < size && !overflow; ++k) {
        if (length + 1 < capacity)
            buffer[length++] = text[k];
        else
            overflow = true;
    }
}

void TextSink::append(const char *text)
{
    if (text)
        append(text, std::strlen(text));
}

void TextSink::appendUnsigned(std::uint64_t value, int minDigits)
{
    char digits[24];
    int n = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value && n < 24);
    while (n < minDigits && n < 24)
        digits[n++] = '0';
    while (n > 0)
        append(&digits[--n], 1);
}

void TextSink::appendDecimal(std::int64_t value, int minDigits)
{
    if (value < 0) {
        append("-", 1);
        appendUnsigned(std::uint64_t(0) - std::uint64_t(value), minDigits);
    } else {
        appendUnsigned(std::uint64_t(value), minDigits);
    }
}

void TextSink::appendHex(std::uint64_t value, int minDigits, bool upper)
{
    const char *set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    char digits[20];
    int n = 0;
    do {
        digits[n++] = set[value & 15];
        value >>= 4;
    } while (value && n < 20);
    while (n < minDigits && n < 20)
        digits[n++] = '0';
    while (n > 0)
        append(&digits[--n], 1);
}

ORVELLE_CRASH_CODE std::uint32_t signature(const CrashRecord &record)
{
    int start = 0;
    while (start < record.frameCount && isSystemModule(record.frames[start].module))
        ++start;
    if (start == record.frameCount)
        start = 0;
    std::uint32_t hash = 0x811C9DC5u;
    auto mix = [&hash](unsigned char byte) {
        hash ^= byte;
        hash *= 16777619u;
    };
    for (int i = start; i < record.frameCount && i < start + 3; ++i) {
        const StackFrame &frame = record.frames[i];
        for (std::size_t k = 0; k < 63 && frame.module[k]; ++k)
            mix(static_cast<unsigned char>(lowerAscii(frame.module[k])));
        const std::uint64_t value = frame.module[0] ? frame.offset : frame.address;
        for (int b = 0; b < 8; ++b)
            mix(static_cast<unsigned char>(value >> (8 * b)));
    }
    return hash;
}

ORVELLE_CRASH_CODE std::size_t
reportFileName(const CrashRecord &record, int attempt, char *buffer, std::size_t capacity)
{
    if (!buffer || capacity == 0)
        return 0;
    TextSink out{buffer, capacity};
    const char *kind = record.kind ? record.kind : "";
    if (std::strncmp(kind, "hang", 4) == 0)
        out.append("travamento-");
    else if (std::strcmp(kind, "exception-caught") == 0)
        out.append("erro-");
    else
        out.append("falha-");
    out.appendDecimal(record.year, 4);
    out.appendDecimal(record.month, 2);
    out.appendDecimal(record.day, 2);
    out.append("-");
    out.appendDecimal(record.hour, 2);
    out.appendDecimal(record.minute, 2);
    out.appendDecimal(record.second, 2);
    if (attempt >= 2) {
        out.append("-");
        out.appendDecimal(attempt);
    }
    out.append(".txt");
    buffer[out.length] = '\0';
    return out.length;
}

ORVELLE_CRASH_CODE std::size_t
buildReport(const CrashRecord &record, char *buffer, std::size_t capacity)
{
    if (!buffer || capacity == 0)
        return 0;
    TextSink out{buffer, capacity};
    const BuildInfo &build = buildInfo();

    out.append(orDefault(build.headerText, kDefaultHeader));
    newline(out);

    section(out, "build");
    keyLine(out, "version", orDefault(build.version, kVersion));
    keyLine(out, "label", orDefault(build.label, kLabel));
    keyLine(out, "edition", orDefault(build.edition, "?"));
    if (build.pdbGuid[0]) {
        keyLine(out, "pdb", build.pdbName);
        keyLine(out, "pdb-guid", build.pdbGuid);
        keyStart(out, "pdb-age");
        out.appendUnsigned(build.pdbAge);
        newline(out);
    }

    section(out, "system");
    keyLine(out, "os", build.os);
    keyLine(out, "arch", build.arch);
    keyLine(out, "qt", orDefault(build.qtVersion, "?"));
    keyStart(out, "cores");
    out.appendDecimal(build.cores);
    newline(out);
    keyStart(out, "ram-total-mb");
    out.appendUnsigned(build.ramTotalMb);
    newline(out);
    keyStart(out, "uptime-s");
    appendTenths(out, msSinceStart());
    newline(out);

    section(out, "failure");
    keyLine(out, "type", record.kind ? record.kind : "crash");
    keyStart(out, "when");
    out.appendDecimal(record.year, 4);
    out.append("-");
    out.appendDecimal(record.month, 2);
    out.append("-");
    out.appendDecimal(record.day, 2);
    out.append(" ");
    out.appendDecimal(record.hour, 2);
    out.append(":");
    out.appendDecimal(record.minute, 2);
    out.append(":");
    out.appendDecimal(record.second, 2);
    newline(out);
    if (record.hasCode) {
        keyStart(out, "code");
        out.append("0x");
        out.appendHex(record.code, 8, true);
        if (record.codeName) {
            out.append(" ");
            out.append(record.codeName);
        }
        newline(out);
    }
    if (record.access)
        keyLine(out, "access", record.access);
    if (record.hasTarget) {
        keyStart(out, "target");
        out.append("0x");
        out.appendHex(record.target, 16);
        if (record.target < 0x10000) {
            out.append(" (null pointer + 0x");
            out.appendHex(record.target);
            out.append(")");
        }
        newline(out);
    }
    keyStart(out, "thread");
    out.append(orDefault(record.threadTag, "?"));
    if (record.threadId) {
        out.append(" (id ");
        out.appendUnsigned(record.threadId);
        out.append(")");
    }
    newline(out);
    if (record.durationMs) {
        keyStart(out, "duration-s");
        appendTenths(out, record.durationMs);
        newline(out);
    }
    if (record.what[0])
        keyLine(out, "what", record.what);

    section(out, "signature");
    if (record.frameCount <= 0)
        out.append("none");
    else
        out.appendHex(signature(record), 8);
    newline(out);

    section(out, "stack");
    if (record.frameCount <= 0) {
        out.append(record.stackUnavailable ? "unavailable" : "empty");
        newline(out);
    }
    for (int i = 0; i < record.frameCount && i < kMaxFrames; ++i) {
        const StackFrame &frame = record.frames[i];
        out.appendDecimal(i, 2);
        out.append(" ");
        if (frame.module[0]) {
            out.append(frame.module);
            out.append("+0x");
            out.appendHex(frame.offset);
        } else {
            out.append("0x");
            out.appendHex(frame.address, 16);
        }
        newline(out);
    }

    section(out, "resources");
    auto figure = [&out](const char *key, std::int64_t value, std::int64_t divisor) {
        if (value < 0)
            return;
        keyStart(out, key);
        out.appendDecimal(value / divisor);
        newline(out);
    };
    figure("private-kb", record.privateBytes, 1024);
    figure("commit-used-mb", record.commitUsedBytes, 1048576);
    figure("commit-limit-mb", record.commitLimitBytes, 1048576);
    figure("gdi-objects", record.gdiObjects, 1);
    figure("user-objects", record.userObjects, 1);
    figure("handles", record.handles, 1);
    figure("threads", record.threads, 1);

    section(out, "recent");
    const RecentEntry *ring = recentSlots();
    const std::uint64_t count = recentCount();
    for (std::uint64_t k = count > kRecentSlots ? count - kRecentSlots : 0; k < count; ++k) {
        const RecentEntry &entry = ring[k % kRecentSlots];
        if (entry.sequence.load() != k + 1)
            continue;
        out.append("t+");
        appendTenths(out, entry.ms);
        out.append(" ");
        out.append(entry.text, ::strnlen(entry.text, kRecentTextSize));
        newline(out);
    }
    keyStart(out, "qwarning-count");
    out.appendUnsigned(warningCounter().load());
    newline(out);

    section(out, "modules");
    if (record.moduleCount <= 0) {
        out.append("unavailable");
        newline(out);
    }
    for (int i = 0; i < record.moduleCount && i < kMaxModules; ++i) {
        const ModuleEntry &module = record.modules[i];
        out.append(module.name);
        out.append(" 0x");
        out.appendHex(module.base, 16);
        out.append(" size=0x");
        out.appendHex(module.size);
        out.append(" ts=0x");
        out.appendHex(module.stamp, 8);
        if (module.foreign)
            out.append(" third-party");
        newline(out);
    }

    std::size_t length = out.length;
    if (out.overflow)
        length = crashprobe::utf8Prefix(buffer, length);
    buffer[length] = '\0';
    return length;
}

} // namespace crashreport
