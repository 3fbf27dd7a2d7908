#pragma once

#include <QString>

class QLocalSocket;

// Both ends of the single-instance socket use these: the program itself and the companion
// program's client.
namespace ipcclient {

inline constexpr char serverPrefix[] = "Orvelle-IPC-";

// The socket's full name: "Orvelle-IPC-" and the real user id, inside the user's private
// runtime folder. Empty when no private folder can be had (no IPC then).
QString serverName();

// True when the connected socket's peer runs under this process's user.
bool sameUser(const QLocalSocket *socket);

} // namespace ipcclient
