#pragma once

// The count of live views that draw diagrams, formulas or structures. When the last one is
// gone the painters drop their caches after a delay (30 s), unless a new view came meanwhile.
// GUI thread.
namespace paintcache {

constexpr int kReleaseDelayMs = 30000;

void retainUser();
void releaseUser();
int userCount();
// The wait after the last view; tests shorten it.
void setReleaseDelay(int ms);

} // namespace paintcache
