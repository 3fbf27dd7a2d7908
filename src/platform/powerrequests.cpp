#include "platform/powerrequests.h"

#include "platform/dbuspowerrequests.h"

std::unique_ptr<PowerRequests> PowerRequests::platform()
{
    return std::make_unique<DbusPowerRequests>(QDBusConnection::systemBus(),
                                               QDBusConnection::sessionBus());
}
