#pragma once

#include <QDBusConnection>
#include <QString>

// Inhibitor locks of systemd-logind: while the returned descriptor stays open, logind holds
// off what the lock names ("sleep", "idle", "shutdown", joined with ":").
namespace logindinhibit {

// Takes a lock on `bus` (the system bus in the program, a private bus in tests); the
// descriptor, or -1 with a message when logind is not reachable or refused.
int take(const QDBusConnection &bus,
         const QString &what,
         const QString &why,
         const QString &mode,
         QString *error = nullptr);

// Closes a descriptor from take(); nothing for -1.
void release(int fd);

} // namespace logindinhibit
