#include "diagrams/paint/paintcache.h"

#include "diagrams/paint/paintstyle.h"

#include <QCoreApplication>
#include <QTimer>

namespace paintcache {

namespace {

int g_users = 0;

} // namespace

void retainUser()
{
    ++g_users;
}

void releaseUser()
{
    --g_users;
    if (g_users > 0 || !QCoreApplication::instance())
        return;
    QTimer::singleShot(kReleaseDelayMs, QCoreApplication::instance(), [] {
        if (g_users <= 0)
            paintstyle::notifyAll();
    });
}

int userCount()
{
    return g_users;
}

} // namespace paintcache
