#include "diagrams/paint/paintcache.h"

#include "diagrams/paint/paintstyle.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>

namespace paintcache {

namespace {

int g_users = 0;
int g_delay = kReleaseDelayMs;
QPointer<QTimer> g_timer;

} // namespace

void retainUser()
{
    ++g_users;
    if (g_timer)
        g_timer->stop();
}

void releaseUser()
{
    if (g_users > 0)
        --g_users;
    if (g_users > 0 || !QCoreApplication::instance())
        return;
    // One timer, restarted: the wait always counts from the last view that went.
    if (!g_timer) {
        g_timer = new QTimer(QCoreApplication::instance());
        g_timer->setSingleShot(true);
        QObject::connect(g_timer, &QTimer::timeout, [] {
            if (g_users <= 0)
                paintstyle::notifyAll();
        });
    }
    g_timer->start(g_delay);
}

int userCount()
{
    return g_users;
}

void setReleaseDelay(int ms)
{
    g_delay = ms;
}

} // namespace paintcache
