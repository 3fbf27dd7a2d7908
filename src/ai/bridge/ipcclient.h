#pragma once

#include <QByteArray>
#include <QString>

class QLocalSocket;

// The client side of the running window's single-instance socket: the program itself uses
// the name and the peer check when it hands a second instance over, and code that runs
// outside the window (the companion program's tools) sends its requests through the rest.
// Every call blocks its thread for the whole exchange and keeps no state between calls;
// every pointer argument may be null. Error texts are English, for AI callers.
namespace ipcclient {

inline constexpr char serverPrefix[] = "Orvelle-IPC-";
inline constexpr int connectWaitMs = 200;
inline constexpr int writeWaitMs = 5000;
inline constexpr int oneWayWriteWaitMs = 1000;
inline constexpr int aiReplyMs = 120000;
// Callers whose payload carries a "timeout_ms" for the window's work wait this much longer.
inline constexpr int replyMarginMs = 5000;

// The socket's full name: "Orvelle-IPC-" and the real user id, inside the user's private
// runtime folder. Empty when no private folder can be had (no IPC then).
QString serverName();

// True when the connected socket's peer runs under this process's user. A peer whose user
// cannot be read is refused.
bool sameUser(const QLocalSocket *socket);

// Sends one answered request (verb "AI", "DB", "HTTP" or "SFTP") and reads the window's
// answer until it closes the connection. True when the answer began with "OK\n"; `reply`
// gets the rest. `reached` tells whether a window of this user took the connection.
bool send(const QByteArray &verb,
          const QByteArray &payload,
          QByteArray *reply,
          QString *error,
          int timeoutMs,
          bool *reached);

bool askAi(const QString &model,
           const QString &prompt,
           QString *answer,
           QString *error,
           int timeoutMs = aiReplyMs);
bool db(const QByteArray &payload, QByteArray *reply, QString *error, int timeoutMs, bool *reached);
bool http(
    const QByteArray &payload, QByteArray *reply, QString *error, int timeoutMs, bool *reached);
bool sftp(
    const QByteArray &payload, QByteArray *reply, QString *error, int timeoutMs, bool *reached);

// One-way requests: true when a window of this user took the connection.
bool open(const QString &path, int line);
bool notify(const QString &title, const QString &body);

} // namespace ipcclient
