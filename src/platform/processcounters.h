#pragma once

#include <QtGlobal>

// The operating system's counters of a process: memory, CPU time and open handles.
// A process id of 0 is never valid here; callers range-check ids before calling.
namespace processcounters {

struct Memory
{
    qint64 privateBytes = 0;
    qint64 workingSet = 0;
    qint64 peakWorkingSet = 0;
};

bool memoryOfSelf(Memory *out);
bool memoryOf(qint64 pid, Memory *out);

// User plus kernel time in ms, each part truncated before adding; -1 on failure.
qint64 cpuMsOfSelf();
qint64 cpuMsOf(qint64 pid);
qint64 threadCpuMs();

// Page faults of the running process so far, soft and hard; -1 on failure.
qint64 pageFaultsOfSelf();

// Windowing-system objects the process holds; -1 where the system keeps no such count.
qint64 guiObjectCount();

// Open file descriptors (handles) of the running process; -1 on failure.
qint64 handleCount();

} // namespace processcounters
