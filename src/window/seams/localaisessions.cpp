#include "window/seams/localaisessions.h"

namespace localaisessions {

namespace {

Lister &listerSlot()
{
    static Lister lister;
    return lister;
}

Unloader &unloaderSlot()
{
    static Unloader unloader;
    return unloader;
}

} // namespace

void set(Lister lister, Unloader unloader)
{
    listerSlot() = std::move(lister);
    unloaderSlot() = std::move(unloader);
}

QList<Session> sessions()
{
    return listerSlot() ? listerSlot()() : QList<Session>();
}

void unload(QObject *session)
{
    if (session && unloaderSlot())
        unloaderSlot()(session);
}

} // namespace localaisessions
