#include "app/runtime/shutdownblock.h"

#include "platform/logindinhibit.h"

#include <QGuiApplication>
#include <QSessionManager>

namespace shutdownblock {

namespace {

struct State
{
    int count = 0;
    QString reason;
    bool sessionWatched = false;
    int lockFd = -1;
    Backend backend;
};

State &state()
{
    static State s;
    return s;
}

Backend defaultBackend()
{
    Backend b;
    b.block = [](const QString &reason) {
        State &s = state();
        if (s.lockFd < 0)
            s.lockFd = logindinhibit::take(QDBusConnection::systemBus(),
                                           QStringLiteral("shutdown"),
                                           reason,
                                           QStringLiteral("block"));
    };
    b.unblock = [] {
        State &s = state();
        logindinhibit::release(s.lockFd);
        s.lockFd = -1;
    };
    return b;
}

// A session manager that asks before ending the session is told to wait while a block is
// held, as Windows is answered at its end-of-session query.
void watchSessionEnd()
{
    State &s = state();
    if (s.sessionWatched || !qGuiApp)
        return;
    s.sessionWatched = true;
#if QT_CONFIG(sessionmanager)
    QObject::connect(qGuiApp, &QGuiApplication::commitDataRequest, qGuiApp, [](QSessionManager &m) {
        if (state().count >= 1 && m.allowsInteraction())
            m.cancel();
    });
#endif
}

} // namespace

void acquire(const QString &reason)
{
    State &s = state();
    ++s.count;
    if (s.count > 1)
        return;
    s.reason = reason;
    watchSessionEnd();
    if (!s.backend.block)
        s.backend = defaultBackend();
    s.backend.block(reason);
}

void release()
{
    State &s = state();
    if (s.count <= 0)
        return;
    --s.count;
    if (s.count > 0)
        return;
    s.reason.clear();
    if (s.backend.unblock)
        s.backend.unblock();
}

int holderCount()
{
    return state().count;
}

QString currentReason()
{
    return state().reason;
}

void setBackend(const Backend &backend)
{
    state().backend = backend;
}

} // namespace shutdownblock
