#include "platform/logindinhibit.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusUnixFileDescriptor>

#include <fcntl.h>
#include <unistd.h>

namespace logindinhibit {

namespace {

constexpr char kService[] = "org.freedesktop.login1";
constexpr char kPath[] = "/org/freedesktop/login1";
constexpr char kInterface[] = "org.freedesktop.login1.Manager";
// A hung logind must not freeze the window that asked.
constexpr int kCallTimeoutMs = 3000;

} // namespace

int take(const QDBusConnection &bus,
         const QString &what,
         const QString &why,
         const QString &mode,
         QString *error)
{
    auto fail = [error](const QString &text) {
        if (error)
            *error = text;
        return -1;
    };
    if (!bus.isConnected())
        return fail(QStringLiteral("no D-Bus connection"));
    QDBusConnectionInterface *names = bus.interface();
    if (!names || !names->isServiceRegistered(QLatin1String(kService)).value())
        return fail(QStringLiteral("logind is not running"));
    QDBusMessage call = QDBusMessage::createMethodCall(QLatin1String(kService),
                                                       QLatin1String(kPath),
                                                       QLatin1String(kInterface),
                                                       QStringLiteral("Inhibit"));
    call << what << QStringLiteral("Orvelle") << why << mode;
    const QDBusReply<QDBusUnixFileDescriptor> reply = bus.call(call, QDBus::Block, kCallTimeoutMs);
    if (!reply.isValid())
        return fail(reply.error().message());
    if (!reply.value().isValid())
        return fail(QStringLiteral("logind returned no descriptor"));
    // The reply's descriptor closes with it: keep a copy of our own.
    const int fd = ::fcntl(reply.value().fileDescriptor(), F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return fail(QStringLiteral("could not keep the inhibitor descriptor"));
    return fd;
}

void release(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

} // namespace logindinhibit
