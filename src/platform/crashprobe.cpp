#include "platform/crashprobe.h"

#include <QtGlobal>

#include <atomic>
#include <cstring>

#ifdef Q_OS_LINUX
#include <QByteArray>
#include <QSysInfo>

#include <cerrno>
#include <dlfcn.h>
#include <elf.h>
#include <execinfo.h>
#include <fcntl.h>
#include <link.h>
#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

// Bounds of the reporter's section, provided by the linker.
extern "C" {
extern const char __start_orvelle_crash_code[] __attribute__((weak, visibility("hidden")));
extern const char __stop_orvelle_crash_code[] __attribute__((weak, visibility("hidden")));
}
#endif

namespace crashprobe {

namespace {

void copyBounded(char *dst, std::size_t cap, const char *src)
{
    if (!dst || cap == 0)
        return;
    std::size_t i = 0;
    for (; src && src[i] && i + 1 < cap; ++i)
        dst[i] = src[i];
    dst[i] = '\0';
}

} // namespace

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

#ifdef Q_OS_LINUX

namespace {

constexpr std::size_t kFolderCap = 1024;

struct Snapshot
{
    char programFolder[kFolderCap] = {};
    char libraryFolder[kFolderCap] = {};
    int statusFd = -1;
    int meminfoFd = -1;
    int mapsFd = -1;
    std::atomic<int> reserveFd{-1};
    std::atomic<long> utcOffset{0};
};

Snapshot g_snapshot;

const char *const kSystemFolders[] = {"/usr/lib/", "/usr/lib64/", "/lib/", "/lib64/"};

bool startsWith(const char *text, const char *prefix)
{
    if (!prefix || !*prefix)
        return false;
    for (; *prefix; ++text, ++prefix) {
        if (*text != *prefix)
            return false;
    }
    return true;
}

// Reads a whole /proc file from its start: the descriptor opened at start-up when there is
// one (it also works when the process has run out of descriptors), else the path.
std::size_t readProc(int fd, const char *path, char *buf, std::size_t cap)
{
    if (cap == 0)
        return 0;
    bool own = false;
    if (fd < 0) {
        fd = ::open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            buf[0] = '\0';
            return 0;
        }
        own = true;
    }
    std::size_t len = 0;
    while (len + 1 < cap) {
        const ssize_t got = ::pread(fd, buf + len, cap - 1 - len, off_t(len));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        len += std::size_t(got);
    }
    buf[len] = '\0';
    if (own)
        ::close(fd);
    return len;
}

// The number after "Name:" at the start of a line of a /proc status file; -1 when absent.
std::int64_t field(const char *text, const char *name)
{
    const std::size_t nameLen = std::strlen(name);
    for (const char *line = text; line && *line;) {
        if (std::strncmp(line, name, nameLen) == 0 && line[nameLen] == ':') {
            const char *p = line + nameLen + 1;
            while (*p == ' ' || *p == '\t')
                ++p;
            if (*p < '0' || *p > '9')
                return -1;
            std::int64_t v = 0;
            while (*p >= '0' && *p <= '9')
                v = v * 10 + (*p++ - '0');
            return v;
        }
        line = std::strchr(line, '\n');
        if (line)
            ++line;
    }
    return -1;
}

std::uint64_t parseHex(const char *&p)
{
    std::uint64_t v = 0;
    for (;; ++p) {
        const char c = *p;
        if (c >= '0' && c <= '9')
            v = v * 16 + std::uint64_t(c - '0');
        else if (c >= 'a' && c <= 'f')
            v = v * 16 + std::uint64_t(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            v = v * 16 + std::uint64_t(c - 'A' + 10);
        else
            return v;
    }
}

std::uint64_t parseDec(const char *&p)
{
    std::uint64_t v = 0;
    while (*p >= '0' && *p <= '9')
        v = v * 10 + std::uint64_t(*p++ - '0');
    return v;
}

void fileNameOf(const char *path, std::size_t len, char *out, std::size_t cap)
{
    std::size_t start = 0;
    for (std::size_t i = 0; i < len; ++i) {
        if (path[i] == '/')
            start = i + 1;
    }
    std::size_t n = len - start;
    if (n > cap - 1)
        n = utf8Prefix(path + start, cap - 1);
    std::memcpy(out, path + start, n);
    out[n] = '\0';
}

// The first four bytes of the GNU build id of the ELF image mapped at [start, end), read
// only from that readable first mapping.
std::uint32_t buildIdStamp(std::uint64_t start, std::uint64_t end)
{
    if (end - start < sizeof(ElfW(Ehdr)))
        return 0;
    const auto *eh = reinterpret_cast<const ElfW(Ehdr) *>(start);
    if (std::memcmp(eh->e_ident, ELFMAG, SELFMAG) != 0 || eh->e_phentsize != sizeof(ElfW(Phdr)))
        return 0;
    const std::uint64_t phBegin = start + eh->e_phoff;
    const std::uint64_t phEnd = phBegin + std::uint64_t(eh->e_phnum) * sizeof(ElfW(Phdr));
    if (eh->e_phoff == 0 || phEnd > end || phEnd < phBegin)
        return 0;
    const auto *ph = reinterpret_cast<const ElfW(Phdr) *>(phBegin);
    std::uint64_t bias = 0;
    bool haveBias = false;
    for (int i = 0; i < eh->e_phnum; ++i) {
        if (ph[i].p_type == PT_LOAD && ph[i].p_offset == 0) {
            bias = start - ph[i].p_vaddr;
            haveBias = true;
            break;
        }
    }
    if (!haveBias)
        return 0;
    for (int i = 0; i < eh->e_phnum; ++i) {
        if (ph[i].p_type != PT_NOTE)
            continue;
        std::uint64_t at = bias + ph[i].p_vaddr;
        const std::uint64_t stop = at + ph[i].p_filesz;
        if (at < start || stop > end || stop < at)
            continue;
        while (at + sizeof(ElfW(Nhdr)) <= stop) {
            const auto *nh = reinterpret_cast<const ElfW(Nhdr) *>(at);
            const std::uint64_t name = at + sizeof(ElfW(Nhdr));
            const std::uint64_t desc = name + ((nh->n_namesz + 3) & ~3u);
            const std::uint64_t next = desc + ((nh->n_descsz + 3) & ~3u);
            if (next > stop || next <= at)
                break;
            if (nh->n_type == NT_GNU_BUILD_ID && nh->n_namesz == 4 && nh->n_descsz >= 4
                && std::memcmp(reinterpret_cast<const char *>(name), "GNU", 4) == 0) {
                const auto *d = reinterpret_cast<const unsigned char *>(desc);
                return (std::uint32_t(d[0]) << 24) | (std::uint32_t(d[1]) << 16)
                       | (std::uint32_t(d[2]) << 8) | std::uint32_t(d[3]);
            }
            at = next;
        }
    }
    return 0;
}

// One module being assembled from consecutive lines of /proc/self/maps.
struct PendingModule
{
    bool open = false;
    bool executable = false;
    std::uint64_t dev = 0;
    std::uint64_t inode = 0;
    std::uint64_t firstEnd = 0;
    bool firstReadable = false;
};

struct MapsLine
{
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    char perms[4] = {};
    std::uint64_t offset = 0;
    std::uint64_t dev = 0;
    std::uint64_t inode = 0;
    const char *path = nullptr;
    std::size_t pathLen = 0;
};

bool parseMapsLine(const char *line, std::size_t len, MapsLine *out)
{
    const char *p = line;
    const char *stop = line + len;
    out->start = parseHex(p);
    if (*p++ != '-')
        return false;
    out->end = parseHex(p);
    if (*p++ != ' ' || stop - p < 5)
        return false;
    std::memcpy(out->perms, p, 4);
    p += 4;
    if (*p++ != ' ')
        return false;
    out->offset = parseHex(p);
    if (*p++ != ' ')
        return false;
    const std::uint64_t major = parseHex(p);
    if (*p++ != ':')
        return false;
    out->dev = (major << 32) | parseHex(p);
    if (*p++ != ' ')
        return false;
    out->inode = parseDec(p);
    while (p < stop && *p == ' ')
        ++p;
    out->path = p;
    out->pathLen = std::size_t(stop - p);
    return true;
}

bool isOwnOrSystem(const char *path)
{
    if (startsWith(path, g_snapshot.programFolder) || startsWith(path, g_snapshot.libraryFolder))
        return true;
    for (const char *folder : kSystemFolders) {
        if (startsWith(path, folder))
            return true;
    }
    return false;
}

} // namespace

bool isReporterCode(std::uintptr_t address)
{
    const auto begin = reinterpret_cast<std::uintptr_t>(__start_orvelle_crash_code);
    const auto end = reinterpret_cast<std::uintptr_t>(__stop_orvelle_crash_code);
    return begin && end > begin && address >= begin && address < end;
}

void prepare(const char *programFolder)
{
    copyBounded(g_snapshot.programFolder, kFolderCap, programFolder);
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&isReporterCode), &info) && info.dli_fname) {
        const char *slash = std::strrchr(info.dli_fname, '/');
        if (slash && std::size_t(slash - info.dli_fname) + 2 < kFolderCap) {
            const std::size_t n = std::size_t(slash - info.dli_fname) + 1;
            std::memcpy(g_snapshot.libraryFolder, info.dli_fname, n);
            g_snapshot.libraryFolder[n] = '\0';
        }
    }
    if (g_snapshot.statusFd < 0)
        g_snapshot.statusFd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (g_snapshot.meminfoFd < 0)
        g_snapshot.meminfoFd = ::open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
    if (g_snapshot.mapsFd < 0)
        g_snapshot.mapsFd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
    if (g_snapshot.reserveFd.load() < 0)
        g_snapshot.reserveFd = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
    refreshTimeZone();
    // The first backtrace loads the unwinder library; do it now, not inside a handler.
    void *warm[4];
    backtrace(warm, 4);
}

void systemInfo(SystemInfo *out)
{
    *out = SystemInfo();
    // The distribution's pretty name holds "GNU/Linux", which reads as a path.
    const QByteArray os
        = (QSysInfo::productType() + QLatin1Char(' ') + QSysInfo::productVersion()
           + QStringLiteral(" (Linux ") + QSysInfo::kernelVersion() + QLatin1Char(')'))
              .toUtf8();
    copyBounded(out->os, sizeof out->os, os.constData());
    const QString cpu = QSysInfo::currentCpuArchitecture();
    const QByteArray arch = cpu == QLatin1String("x86_64")  ? QByteArray("x64")
                            : cpu == QLatin1String("arm64") ? QByteArray("arm64")
                                                            : cpu.toUtf8();
    copyBounded(out->arch, sizeof out->arch, arch.constData());
    const long cores = sysconf(_SC_NPROCESSORS_ONLN);
    out->cores = cores > 0 ? int(cores) : 0;
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages > 0 && pageSize > 0)
        out->ramTotalMb = std::uint64_t(pages) * std::uint64_t(pageSize) / 1048576u;

    Dl_info info{};
    if (!dladdr(reinterpret_cast<void *>(&isReporterCode), &info) || !info.dli_fname)
        return;
    const char *slash = std::strrchr(info.dli_fname, '/');
    copyBounded(out->symbolName, sizeof out->symbolName, slash ? slash + 1 : info.dli_fname);
    struct Search
    {
        std::uintptr_t address;
        SystemInfo *out;
    } search{reinterpret_cast<std::uintptr_t>(&isReporterCode), out};
    dl_iterate_phdr(
        [](dl_phdr_info *object, size_t, void *data) -> int {
            auto *s = static_cast<Search *>(data);
            bool holds = false;
            for (int i = 0; i < object->dlpi_phnum && !holds; ++i) {
                const ElfW(Phdr) &ph = object->dlpi_phdr[i];
                const std::uintptr_t begin = object->dlpi_addr + ph.p_vaddr;
                holds = ph.p_type == PT_LOAD && s->address >= begin
                        && s->address < begin + ph.p_memsz;
            }
            if (!holds)
                return 0;
            for (int i = 0; i < object->dlpi_phnum; ++i) {
                const ElfW(Phdr) &ph = object->dlpi_phdr[i];
                if (ph.p_type != PT_NOTE)
                    continue;
                std::uintptr_t at = object->dlpi_addr + ph.p_vaddr;
                const std::uintptr_t stop = at + ph.p_filesz;
                while (at + sizeof(ElfW(Nhdr)) <= stop) {
                    const auto *nh = reinterpret_cast<const ElfW(Nhdr) *>(at);
                    const std::uintptr_t name = at + sizeof(ElfW(Nhdr));
                    const std::uintptr_t desc = name + ((nh->n_namesz + 3) & ~3u);
                    const std::uintptr_t next = desc + ((nh->n_descsz + 3) & ~3u);
                    if (next > stop)
                        break;
                    if (nh->n_type == NT_GNU_BUILD_ID && nh->n_namesz == 4
                        && std::memcmp(reinterpret_cast<const char *>(name), "GNU", 4) == 0) {
                        static const char digits[] = "0123456789ABCDEF";
                        const auto *d = reinterpret_cast<const unsigned char *>(desc);
                        std::size_t n = 0;
                        for (unsigned k = 0; k < nh->n_descsz && n + 2 < sizeof s->out->symbolId;
                             ++k) {
                            s->out->symbolId[n++] = digits[d[k] >> 4];
                            s->out->symbolId[n++] = digits[d[k] & 15];
                        }
                        s->out->symbolId[n] = '\0';
                        return 1;
                    }
                    at = next;
                }
            }
            return 1;
        },
        &search);
}

ORVELLE_CRASH_CODE int walkStackHere(std::uintptr_t *out, int max)
{
    void *raw[128];
    const int n = backtrace(raw, 128);
    int i = 0;
    while (i < n && isReporterCode(reinterpret_cast<std::uintptr_t>(raw[i])))
        ++i;
    int count = 0;
    for (; i < n && count < max; ++i)
        out[count++] = reinterpret_cast<std::uintptr_t>(raw[i]);
    return count;
}

ORVELLE_CRASH_CODE int
walkStackFrom(std::uintptr_t pc, std::uintptr_t sp, std::uintptr_t *out, int max)
{
    if (max <= 0)
        return 0;
    void *raw[128];
    const int n = backtrace(raw, 128);
    for (int i = 0; i < n; ++i) {
        const auto a = reinterpret_cast<std::uintptr_t>(raw[i]);
        if (a == pc || a == pc + 1 || a + 1 == pc) {
            int count = 0;
            for (; i < n && count < max; ++i)
                out[count++] = reinterpret_cast<std::uintptr_t>(raw[i]);
            out[0] = pc;
            return count;
        }
    }
    int count = 0;
    out[count++] = pc;
    // A call through a null pointer left its return address on top of the stack.
    if (pc < 4096 && sp && count < max)
        out[count++] = *reinterpret_cast<const std::uintptr_t *>(sp);
    return count;
}

int readModules(Module *out, int max, char *scratch, std::size_t scratchSize)
{
    if (!out || max <= 0 || !scratch || scratchSize < 512)
        return 0;
    bool own = false;
    int fd = g_snapshot.mapsFd;
    if (fd < 0) {
        fd = ::open("/proc/self/maps", O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return 0;
        own = true;
    }
    int count = 0;
    PendingModule pending;
    auto close = [&] {
        if (pending.open && pending.executable && count < max) {
            Module &m = out[count];
            if (pending.firstReadable && m.stamp == 0)
                m.stamp = buildIdStamp(m.base, pending.firstEnd);
            ++count;
        }
        pending = PendingModule();
    };
    auto take = [&](const char *line, std::size_t len) {
        MapsLine l;
        if (!parseMapsLine(line, len, &l))
            return;
        if (l.inode == 0) {
            // Anonymous memory (such as a library's zero-filled data) does not end a module;
            // the kernel's vDSO is a module of its own.
            if (l.pathLen == 6 && std::memcmp(l.path, "[vdso]", 6) == 0) {
                close();
                if (count < max) {
                    Module &m = out[count];
                    m = Module();
                    m.base = l.start;
                    m.size = std::uint32_t(l.end - l.start);
                    copyBounded(m.name, sizeof m.name, "linux-vdso.so.1");
                    pending.open = true;
                    pending.executable = true;
                    pending.firstEnd = l.end;
                    pending.firstReadable = l.perms[0] == 'r';
                }
                close();
            }
            return;
        }
        if (pending.open && l.dev == pending.dev && l.inode == pending.inode) {
            const std::uint64_t size = l.end - out[count].base;
            out[count].size = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : std::uint32_t(size);
            pending.executable = pending.executable || l.perms[2] == 'x';
            return;
        }
        close();
        if (l.offset != 0 || l.pathLen == 0 || l.path[0] != '/' || count >= max)
            return;
        Module &m = out[count];
        m = Module();
        m.base = l.start;
        const std::uint64_t size = l.end - l.start;
        m.size = size > 0xFFFFFFFFu ? 0xFFFFFFFFu : std::uint32_t(size);
        fileNameOf(l.path, l.pathLen, m.name, sizeof m.name);
        // The path ends the line: terminate it in place for the folder comparison.
        char *path = const_cast<char *>(l.path);
        const char saved = path[l.pathLen];
        path[l.pathLen] = '\0';
        m.foreign = isOwnOrSystem(path) ? 0 : 1;
        path[l.pathLen] = saved;
        pending.open = true;
        pending.executable = l.perms[2] == 'x';
        pending.dev = l.dev;
        pending.inode = l.inode;
        pending.firstEnd = l.end;
        pending.firstReadable = l.perms[0] == 'r';
    };

    std::size_t filled = 0;
    off_t offset = 0;
    bool skipping = false; // inside a line longer than the buffer
    for (;;) {
        const ssize_t got = ::pread(fd, scratch + filled, scratchSize - 1 - filled, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        offset += got;
        filled += std::size_t(got);
        std::size_t begin = 0;
        for (std::size_t i = 0; i < filled; ++i) {
            if (scratch[i] != '\n')
                continue;
            if (!skipping) {
                scratch[i] = '\0';
                take(scratch + begin, i - begin);
            }
            skipping = false;
            begin = i + 1;
        }
        if (begin == 0 && filled == scratchSize - 1) {
            skipping = true;
            filled = 0;
            continue;
        }
        std::memmove(scratch, scratch + begin, filled - begin);
        filled -= begin;
    }
    close();
    if (own)
        ::close(fd);
    return count;
}

void readResources(Resources *out)
{
    *out = Resources();
    char buf[4096];
    if (readProc(g_snapshot.statusFd, "/proc/self/status", buf, sizeof buf) > 0) {
        const std::int64_t anon = field(buf, "RssAnon");
        const std::int64_t swap = field(buf, "VmSwap");
        if (anon >= 0)
            out->privateBytes = (anon + (swap > 0 ? swap : 0)) * 1024;
        out->threads = field(buf, "Threads");
    }
    if (readProc(g_snapshot.meminfoFd, "/proc/meminfo", buf, sizeof buf) > 0) {
        const std::int64_t limit = field(buf, "CommitLimit");
        const std::int64_t used = field(buf, "Committed_AS");
        if (limit >= 0)
            out->commitLimitBytes = limit * 1024;
        if (used >= 0)
            out->commitUsedBytes = used * 1024;
    }
    const int dir = ::open("/proc/self/fd", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        alignas(8) char entries[2048];
        std::int64_t n = 0;
        for (;;) {
            const long got = syscall(SYS_getdents64, dir, entries, sizeof entries);
            if (got <= 0)
                break;
            for (long at = 0; at < got;) {
                struct Entry
                {
                    std::uint64_t ino;
                    std::int64_t off;
                    unsigned short reclen;
                    unsigned char type;
                    char name[1];
                };
                const auto *e = reinterpret_cast<const Entry *>(entries + at);
                if (e->name[0] != '.')
                    ++n;
                at += e->reclen;
            }
        }
        ::close(dir);
        // The listing's own descriptor is not one of the process's.
        out->handles = n > 0 ? n - 1 : 0;
    }
}

int currentThreadId()
{
    return int(syscall(SYS_gettid));
}

std::uint64_t monotonicMs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return std::uint64_t(ts.tv_sec) * 1000u + std::uint64_t(ts.tv_nsec) / 1000000u;
}

LocalTime localTime()
{
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    const std::int64_t local = std::int64_t(ts.tv_sec) + g_snapshot.utcOffset.load();
    std::int64_t days = local / 86400;
    std::int64_t secs = local % 86400;
    if (secs < 0) {
        secs += 86400;
        --days;
    }
    // Civil date from days since 1970-01-01 (proleptic Gregorian calendar).
    days += 719468;
    const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const std::int64_t doe = days - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    LocalTime t;
    t.day = int(doy - (153 * mp + 2) / 5 + 1);
    t.month = int(mp < 10 ? mp + 3 : mp - 9);
    t.year = int(yoe + era * 400 + (t.month <= 2 ? 1 : 0));
    t.hour = int(secs / 3600);
    t.minute = int(secs / 60 % 60);
    t.second = int(secs % 60);
    return t;
}

void refreshTimeZone()
{
    const time_t now = time(nullptr);
    tm parts{};
    if (localtime_r(&now, &parts))
        g_snapshot.utcOffset = parts.tm_gmtoff;
}

bool debuggerAttached()
{
    char buf[4096];
    if (readProc(g_snapshot.statusFd, "/proc/self/status", buf, sizeof buf) == 0)
        return false;
    return field(buf, "TracerPid") > 0;
}

void sleepMs(int ms)
{
    timespec left{ms / 1000, long(ms % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

int createFile(const char *path, bool exclusive, bool *existed)
{
    if (existed)
        *existed = false;
    const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (exclusive ? O_EXCL : O_TRUNC);
    for (int attempt = 0; attempt < 2; ++attempt) {
        int fd;
        do {
            fd = ::open(path, flags, 0600);
        } while (fd < 0 && errno == EINTR);
        if (fd >= 0)
            return fd;
        if (errno == EEXIST) {
            if (existed)
                *existed = true;
            return -1;
        }
        // Out of descriptors: give up the one kept for this moment and try once more.
        if (errno != EMFILE && errno != ENFILE)
            return -1;
        const int reserve = g_snapshot.reserveFd.exchange(-1);
        if (reserve < 0)
            return -1;
        ::close(reserve);
    }
    return -1;
}

bool writeAll(int fd, const char *data, std::size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= std::size_t(n);
    }
    return true;
}

void closeFile(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

bool removeFile(const char *path)
{
    return ::unlink(path) == 0;
}

#else

bool isReporterCode(std::uintptr_t)
{
    return false;
}

void prepare(const char *) {}

void systemInfo(SystemInfo *out)
{
    *out = SystemInfo();
}

int walkStackHere(std::uintptr_t *, int)
{
    return 0;
}

int walkStackFrom(std::uintptr_t pc, std::uintptr_t, std::uintptr_t *out, int max)
{
    if (max <= 0)
        return 0;
    out[0] = pc;
    return 1;
}

int readModules(Module *, int, char *, std::size_t)
{
    return 0;
}

void readResources(Resources *out)
{
    *out = Resources();
}

int currentThreadId()
{
    return 0;
}

std::uint64_t monotonicMs()
{
    return 0;
}

LocalTime localTime()
{
    return LocalTime();
}

void refreshTimeZone() {}

bool debuggerAttached()
{
    return false;
}

void sleepMs(int) {}

int createFile(const char *, bool, bool *existed)
{
    if (existed)
        *existed = false;
    return -1;
}

bool writeAll(int, const char *, std::size_t)
{
    return false;
}

void closeFile(int) {}

bool removeFile(const char *)
{
    return false;
}

#endif

} // namespace crashprobe
