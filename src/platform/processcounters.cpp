#include "platform/processcounters.h"

#include <QByteArray>
#include <QFile>

#include <limits>

#ifdef Q_OS_LINUX
#include <dirent.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>
#endif

namespace processcounters {

#ifdef Q_OS_LINUX

namespace {

QByteArray readProcFile(const QByteArray &path)
{
    // /proc files report a size of 0, so read them to the end rather than by size.
    QFile f(QString::fromLocal8Bit(path));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

// A "Name:   1234 kB" line of /proc/<pid>/status, in bytes; -1 when absent.
qint64 statusField(const QByteArray &status, const QByteArray &name)
{
    const QByteArray needle = name + ':';
    qsizetype pos = status.startsWith(needle) ? 0 : status.indexOf('\n' + needle);
    if (pos < 0)
        return -1;
    if (pos > 0)
        ++pos;
    const qsizetype end = status.indexOf('\n', pos);
    QByteArray line
        = status.mid(pos + needle.size(), end < 0 ? -1 : end - pos - needle.size()).trimmed();
    qint64 factor = 1;
    if (line.endsWith(" kB")) {
        factor = 1024;
        line.chop(3);
    }
    bool ok = false;
    const qint64 v = line.trimmed().toLongLong(&ok);
    return ok ? v * factor : -1;
}

bool memoryFromStatus(const QByteArray &status, Memory *out)
{
    const qint64 rss = statusField(status, "VmRSS");
    const qint64 hwm = statusField(status, "VmHWM");
    const qint64 anon = statusField(status, "RssAnon");
    if (rss < 0 || hwm < 0 || anon < 0)
        return false; // a zombie or kernel thread lists no memory
    const qint64 swap = statusField(status, "VmSwap");
    // Windows' private bytes are the process's own committed memory; the nearest
    // Linux figure is its anonymous memory, resident or swapped out.
    out->privateBytes = anon + qMax<qint64>(swap, 0);
    out->workingSet = rss;
    out->peakWorkingSet = hwm;
    return true;
}

qint64 timevalMs(const timeval &tv)
{
    return qint64(tv.tv_sec) * 1000 + tv.tv_usec / 1000;
}

qint64 rusageMs(int who)
{
    rusage ru{};
    if (getrusage(who, &ru) != 0)
        return -1;
    return timevalMs(ru.ru_utime) + timevalMs(ru.ru_stime);
}

} // namespace

bool memoryOfSelf(Memory *out)
{
    return memoryFromStatus(readProcFile("/proc/self/status"), out);
}

bool memoryOf(qint64 pid, Memory *out)
{
    if (pid <= 0)
        return false;
    return memoryFromStatus(readProcFile("/proc/" + QByteArray::number(pid) + "/status"), out);
}

qint64 cpuMsOfSelf()
{
    return rusageMs(RUSAGE_SELF);
}

qint64 cpuMsOf(qint64 pid)
{
    // The process's CPU clock is exact; /proc/<pid>/stat counts whole clock ticks.
    clockid_t clock{};
    timespec ts{};
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max()
        || clock_getcpuclockid(pid_t(pid), &clock) != 0 || clock_gettime(clock, &ts) != 0)
        return -1;
    return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

qint64 threadCpuMs()
{
    return rusageMs(RUSAGE_THREAD);
}

qint64 pageFaultsOfSelf()
{
    rusage ru{};
    if (getrusage(RUSAGE_SELF, &ru) != 0)
        return -1;
    return qint64(ru.ru_minflt) + qint64(ru.ru_majflt);
}

qint64 guiObjectCount()
{
    return -1;
}

qint64 handleCount()
{
    DIR *dir = opendir("/proc/self/fd");
    if (!dir)
        return -1;
    const int own = dirfd(dir);
    qint64 count = 0;
    while (const dirent *e = readdir(dir)) {
        if (e->d_name[0] == '.')
            continue;
        // The listing itself holds a descriptor; it is not one of the process's handles.
        if (QByteArray(e->d_name).toInt() == own)
            continue;
        ++count;
    }
    closedir(dir);
    return count;
}

#else

bool memoryOfSelf(Memory *)
{
    return false;
}

bool memoryOf(qint64, Memory *)
{
    return false;
}

qint64 cpuMsOfSelf()
{
    return -1;
}

qint64 cpuMsOf(qint64)
{
    return -1;
}

qint64 threadCpuMs()
{
    return -1;
}

qint64 pageFaultsOfSelf()
{
    return -1;
}

qint64 guiObjectCount()
{
    return -1;
}

qint64 handleCount()
{
    return -1;
}

#endif

} // namespace processcounters
