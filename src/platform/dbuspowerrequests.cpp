#include "platform/dbuspowerrequests.h"

#include "platform/logindinhibit.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>

namespace {

constexpr char kScreenSaverService[] = "org.freedesktop.ScreenSaver";
constexpr char kScreenSaverPath[] = "/org/freedesktop/ScreenSaver";
constexpr char kScreenSaverInterface[] = "org.freedesktop.ScreenSaver";
constexpr char kLogindService[] = "org.freedesktop.login1";
constexpr int kCallTimeoutMs = 3000;

bool hasService(const QDBusConnection &bus, const char *name)
{
    if (!bus.isConnected())
        return false;
    QDBusConnectionInterface *names = bus.interface();
    return names && names->isServiceRegistered(QLatin1String(name)).value();
}

QDBusMessage screenSaverCall(const QString &method)
{
    return QDBusMessage::createMethodCall(QLatin1String(kScreenSaverService),
                                          QLatin1String(kScreenSaverPath),
                                          QLatin1String(kScreenSaverInterface),
                                          method);
}

} // namespace

DbusPowerRequests::DbusPowerRequests(const QDBusConnection &systemBus,
                                     const QDBusConnection &sessionBus)
    : m_system(systemBus)
    , m_session(sessionBus)
{}

DbusPowerRequests::~DbusPowerRequests()
{
    close(System);
    close(Display);
}

bool DbusPowerRequests::create(Kind kind, const QString &reason)
{
    Request &r = m_requests[kind];
    const bool available = kind == System ? hasService(m_system, kLogindService)
                                          : hasService(m_session, kScreenSaverService);
    if (!available)
        return false;
    r.created = true;
    r.reason = reason;
    return true;
}

void DbusPowerRequests::set(Kind kind)
{
    Request &r = m_requests[kind];
    if (!r.created || r.held)
        return;
    if (kind == System) {
        // Idle sleep, and sleep asked for by the desktop's power manager, wait for the lock.
        r.fd = logindinhibit::take(
            m_system, QStringLiteral("sleep:idle"), r.reason, QStringLiteral("block"));
        r.held = r.fd >= 0;
        return;
    }
    QDBusMessage call = screenSaverCall(QStringLiteral("Inhibit"));
    call << QStringLiteral("Orvelle") << r.reason;
    const QDBusReply<uint> reply = m_session.call(call, QDBus::Block, kCallTimeoutMs);
    if (reply.isValid()) {
        r.cookie = reply.value();
        r.held = true;
    }
}

void DbusPowerRequests::clear(Kind kind)
{
    Request &r = m_requests[kind];
    if (!r.held)
        return;
    r.held = false;
    if (kind == System) {
        logindinhibit::release(r.fd);
        r.fd = -1;
        return;
    }
    QDBusMessage call = screenSaverCall(QStringLiteral("UnInhibit"));
    call << r.cookie;
    m_session.send(call);
    r.cookie = 0;
}

void DbusPowerRequests::close(Kind kind)
{
    clear(kind);
    m_requests[kind].created = false;
}
