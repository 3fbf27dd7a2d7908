#pragma once

#include <QString>
#include <QtGlobal>

// The per-user local socket of the single instance: where it lives and who is at the other
// end. On Linux the socket sits in a folder only its owner can enter and every peer's user
// is checked through the kernel (SO_PEERCRED), never through an environment variable.
namespace localsocket {

// The private per-user folder for the socket: $XDG_RUNTIME_DIR when it is an owned folder
// that others cannot enter, else a 0700 folder of our own in the temporary folder. Empty,
// with `error` filled, when no such folder can be had.
QString runtimeFolder(QString *error = nullptr);

// The real user id of the running process, as text.
QString userId();

// The user id at the other end of a connected socket descriptor, or -1 when it cannot be
// read.
qint64 peerUserId(qintptr descriptor);

// True when the descriptor's peer runs under the same real user as this process.
bool peerIsSameUser(qintptr descriptor);

} // namespace localsocket
