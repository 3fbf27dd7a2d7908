#pragma once

#include <QString>

#include <functional>

// Holds off the end of the user's session while a write that must not be cut is in progress
// (secure files, connection files, archives, the end of a recording). Holders pair every
// acquire() with one release(); the count is a plain counter. GUI thread only.
namespace shutdownblock {

// One more holder; the first one starts the block with its reason, which stays until the
// last holder is gone.
void acquire(const QString &reason);
// One holder fewer; the last one lifts the block. Nothing at a count of 0.
void release();

int holderCount();
// The reason of the block being held, empty while there is none.
QString currentReason();

// How the platform blocks and unblocks the end of the session. The default takes a logind
// "shutdown" lock; tests set their own.
struct Backend
{
    std::function<void(const QString &reason)> block;
    std::function<void()> unblock;
};
void setBackend(const Backend &backend);

} // namespace shutdownblock
