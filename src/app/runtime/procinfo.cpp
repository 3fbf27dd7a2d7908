#include "app/runtime/procinfo.h"

#include "platform/processcounters.h"

namespace procinfo {

namespace {

bool validPid(quint64 pid)
{
    return pid != 0 && pid <= 0xFFFFFFFFull;
}

MemoryInfo toInfo(bool ok, const processcounters::Memory &m)
{
    if (!ok)
        return {};
    MemoryInfo info;
    info.ok = true;
    info.privateBytes = m.privateBytes;
    info.workingSet = m.workingSet;
    info.peakWorkingSet = m.peakWorkingSet;
    return info;
}

} // namespace

MemoryInfo memoryOfSelf()
{
    processcounters::Memory m;
    return toInfo(processcounters::memoryOfSelf(&m), m);
}

MemoryInfo memoryOf(quint64 pid)
{
    if (!validPid(pid))
        return {};
    processcounters::Memory m;
    return toInfo(processcounters::memoryOf(qint64(pid), &m), m);
}

qint64 cpuMsOfSelf()
{
    const qint64 ms = processcounters::cpuMsOfSelf();
    return ms < 1 ? 0 : ms;
}

qint64 cpuMsOf(ProcessHandle process)
{
    const qint64 ms = processcounters::cpuMsOf(process);
    return ms < 0 ? -1 : ms;
}

qint64 cpuMsOfPid(quint64 pid)
{
    if (!validPid(pid))
        return -1;
    return cpuMsOf(ProcessHandle(pid));
}

qint64 threadCpuMs()
{
    const qint64 ms = processcounters::threadCpuMs();
    return ms < 0 ? 0 : ms;
}

qint64 guiObjectCount()
{
    return qMax<qint64>(processcounters::guiObjectCount(), 0);
}

qint64 handleCount()
{
    return qMax<qint64>(processcounters::handleCount(), 0);
}

} // namespace procinfo
