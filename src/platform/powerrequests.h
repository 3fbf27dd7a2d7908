#pragma once

#include <QString>

#include <memory>

// Power requests as the keep-awake guard needs them: one per kind, created once with its
// reason, then set and cleared as often as wanted. The desktop's form is DbusPowerRequests;
// tests hand the guard a form of their own.
class PowerRequests
{
public:
    enum Kind {
        System = 0,  // the computer must not go to sleep on its own
        Display = 1, // the screen must stay on
    };

    virtual ~PowerRequests() = default;

    // False when no such request can be made now (no bus, no service); a later call may try
    // again.
    virtual bool create(Kind kind, const QString &reason) = 0;
    virtual void set(Kind kind) = 0;
    virtual void clear(Kind kind) = 0;
    // Releases the request; create() must run again before the next set().
    virtual void close(Kind kind) = 0;

    // The requests of this desktop.
    static std::unique_ptr<PowerRequests> platform();
};
