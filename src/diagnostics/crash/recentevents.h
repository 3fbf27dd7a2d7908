#pragma once

#include <QByteArray>

#include <atomic>
#include <cstdint>

class QEvent;
class QObject;

// The last 64 short, anonymised lines about what the user did (clicks, shortcuts, tab pages
// shown, opened and closed) and about critical Qt messages, for the "recent" section of a
// crash report. Written from any thread without a lock; read inside a crash hook.
namespace crashreport {

inline constexpr int kRecentSlots = 64;
inline constexpr int kRecentTextSize = 120;

struct RecentEntry
{
    std::atomic<std::uint64_t> sequence{0}; // index + 1 once complete, 0 while written
    std::uint64_t ms = 0;                   // since the start instant
    char text[kRecentTextSize] = {};
};

// The start instant of uptimes and event offsets; recorded by install.
void recordStartInstant();
std::uint64_t msSinceStart();

void addRecent(const char *text);
// Called for every event before it is dispatched; adds a line for the few kinds that say
// what the user did.
void noteUiEvent(QObject *receiver, QEvent *event);
// Appends the object's class name and, when it has one, "#" and its object name.
void describeObject(const QObject *object, QByteArray &out);

// The ring itself, for the report builder.
const RecentEntry *recentSlots();
std::uint64_t recentCount();

} // namespace crashreport
