#pragma once

#include <QtGlobal>

// Memory, CPU time and object counts of this process or of another one.
namespace procinfo {

struct MemoryInfo
{
    bool ok = false;
    qint64 privateBytes = 0;
    qint64 workingSet = 0;
    qint64 peakWorkingSet = 0;
};

// What cpuMsOf takes to name a process; on Linux a process is addressed by its id.
using ProcessHandle = qint64;

MemoryInfo memoryOfSelf();
MemoryInfo memoryOf(quint64 pid);

qint64 cpuMsOfSelf();
qint64 cpuMsOf(ProcessHandle process);
qint64 cpuMsOfPid(quint64 pid);
qint64 threadCpuMs();

qint64 guiObjectCount();
qint64 handleCount();

} // namespace procinfo
