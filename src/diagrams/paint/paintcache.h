#pragma once

// The count of live views that draw diagrams, formulas or structures. When the last one is
// gone the painters drop their caches 30 s later, unless a new view came meanwhile. GUI thread.
namespace paintcache {

constexpr int kReleaseDelayMs = 30000;

void retainUser();
void releaseUser();
int userCount();

} // namespace paintcache
