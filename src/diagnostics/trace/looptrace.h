#pragma once

#include <QString>
#include <QStringList>

// The trace list of the event-loop tracer, switched on by ZU_MEM_PROBE_LACO=1 for the
// developer memory probe. GUI thread only.
namespace looptrace {

inline constexpr char kSwitchVariable[] = "ZU_MEM_PROBE_LACO";

// Milliseconds of the trace clock, which starts on first use.
qint64 clock();
// True when ZU_MEM_PROBE_LACO has the integer value 1; read once.
bool isEnabled();
// The lines noted so far; emptied only by the probe.
QStringList &lines();
// Appends "t=<clock> <text>" while the switch is on.
void note(const QString &text);

} // namespace looptrace
