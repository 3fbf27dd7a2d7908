#pragma once

#include "platform/powerrequests.h"

#include <QDBusConnection>

// Power requests on a Linux desktop: the system request is a logind inhibitor lock on sleep and
// idle, held while the request is set; the display request inhibits the session's screen saver
// (org.freedesktop.ScreenSaver). Where a service is missing the request cannot be created.
class DbusPowerRequests : public PowerRequests
{
public:
    // The program passes the system and the session bus; tests pass a private bus twice.
    DbusPowerRequests(const QDBusConnection &systemBus, const QDBusConnection &sessionBus);
    ~DbusPowerRequests() override;

    bool create(Kind kind, const QString &reason) override;
    void set(Kind kind) override;
    void clear(Kind kind) override;
    void close(Kind kind) override;

private:
    struct Request
    {
        bool created = false;
        QString reason;
        int fd = -1;     // the logind lock of the system request while set
        uint cookie = 0; // the screen-saver inhibition of the display request while set
        bool held = false;
    };

    Request m_requests[2];
    QDBusConnection m_system;
    QDBusConnection m_session;
};
