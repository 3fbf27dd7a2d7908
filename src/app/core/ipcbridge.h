#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>

// The framing of the single-instance socket: which connections are bridge requests of the
// companion program ("AI", "DB", "HTTP", "SFTP" with a length line and a payload) and
// which carry one instance message, and how a request is cut from the bytes received.
namespace ipcbridge {

inline constexpr int maxHeaderBytes = 64;
inline constexpr qint64 maxPayloadBytes = 67108864; // 64 MiB
inline constexpr int idleMs = 30000;

// Answers a request once: "OK\n" or "ERR\n" and the text.
using Reply = std::function<void(bool ok, const QString &text)>;

enum class Kind { None, Ai, Db, Http, Sftp };

enum class Opening {
    NeedMore, // still a prefix of a bridge kind line: wait for more bytes
    Bridge,
    Message,
};

// Classifies a connection by its first bytes. `peerClosed` tells that no more bytes will
// come, so a prefix of a kind can only be a message.
Opening classify(const QByteArray &firstBytes, bool peerClosed);
Kind kindOf(const QByteArray &buffer);

enum class HeaderState {
    NeedMore,
    TooLong, // more than 64 bytes without both line feeds
    BadLength,
    Ok,
};

// Reads the kind and length lines at the start of the buffer; with Ok, `length` and
// `offset` (the first payload byte) are set.
HeaderState parseHeader(const QByteArray &buffer, qint64 *length, qint64 *offset);

// Splits an "AI" payload at its first line feed into model reference and prompt.
void splitAiPayload(const QByteArray &payload, QString *modelRef, QString *prompt);

// The index of the window root that holds the path (the deepest one; the first among
// equals), or -1. Paths are made canonical and compared component by component under the
// platform's case rule; a path equal to a root lies in none.
int bestRootIndex(const QStringList &roots, const QString &path);

} // namespace ipcbridge
