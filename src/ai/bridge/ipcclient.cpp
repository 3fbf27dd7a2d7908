#include "ai/bridge/ipcclient.h"

#include "platform/localsocket.h"

#include <QElapsedTimer>
#include <QLocalSocket>

#include <memory>

namespace ipcclient {

namespace {

const char kNotRunning[] = "Orvelle is not running.";
const char kSendFailed[] = "Failed to send request.";
const char kNoAnswer[]
    = "Orvelle closed the connection without an answer: the request was refused or is not "
      "supported by this version of Orvelle.";
const char kTimeout[] = "No response from Orvelle (timeout).";
const char kMalformed[] = "Malformed response from Orvelle.";

void setError(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

// A socket connected to a window of this user, or null.
std::unique_ptr<QLocalSocket> connectToWindow()
{
    const QString name = serverName();
    if (name.isEmpty())
        return nullptr;
    auto socket = std::make_unique<QLocalSocket>();
    socket->connectToServer(name, QIODevice::ReadWrite);
    if (!socket->waitForConnected(connectWaitMs) || !sameUser(socket.get()))
        return nullptr;
    return socket;
}

bool writeAll(QLocalSocket &socket, const QByteArray &frame, int waitMs)
{
    if (socket.write(frame) != frame.size())
        return false;
    socket.flush();
    while (socket.bytesToWrite() > 0) {
        if (!socket.waitForBytesWritten(waitMs))
            break;
    }
    return socket.bytesToWrite() == 0;
}

bool sendOneWay(const QByteArray &frame)
{
    std::unique_ptr<QLocalSocket> socket = connectToWindow();
    if (!socket)
        return false;
    socket->write(frame);
    socket->flush();
    socket->waitForBytesWritten(oneWayWriteWaitMs);
    socket->disconnectFromServer();
    return true;
}

} // namespace

QString serverName()
{
    const QString folder = localsocket::runtimeFolder();
    if (folder.isEmpty())
        return QString();
    return folder + QLatin1Char('/') + QLatin1String(serverPrefix) + localsocket::userId();
}

bool sameUser(const QLocalSocket *socket)
{
    if (!socket || socket->state() != QLocalSocket::ConnectedState)
        return false;
    return localsocket::peerIsSameUser(socket->socketDescriptor());
}

bool send(const QByteArray &verb,
          const QByteArray &payload,
          QByteArray *reply,
          QString *error,
          int timeoutMs,
          bool *reached)
{
    if (reached)
        *reached = false;
    std::unique_ptr<QLocalSocket> socket = connectToWindow();
    if (!socket) {
        setError(error, QLatin1String(kNotRunning));
        return false;
    }
    if (reached)
        *reached = true;

    const QByteArray frame = verb + '\n' + QByteArray::number(payload.size()) + '\n' + payload;
    if (!writeAll(*socket, frame, writeWaitMs)) {
        setError(error, QLatin1String(kSendFailed));
        return false;
    }

    QElapsedTimer clock;
    clock.start();
    QByteArray answer;
    while (socket->state() == QLocalSocket::ConnectedState) {
        const qint64 remaining = timeoutMs - clock.elapsed();
        if (remaining < 1)
            break;
        if (!socket->waitForReadyRead(int(remaining)))
            break;
        answer += socket->readAll();
    }
    answer += socket->readAll();

    if (answer.startsWith("OK\n")) {
        if (reply)
            *reply = answer.mid(3);
        return true;
    }
    if (answer.startsWith("ERR\n")) {
        setError(error, QString::fromUtf8(answer.mid(4)));
        return false;
    }
    // A window that closes at once without a word was reached all the same: it refused the
    // request (or does not know the verb), which is not the same as no window at all.
    if (answer.isEmpty() && clock.elapsed() + 100 < timeoutMs) {
        setError(error, QLatin1String(kNoAnswer));
        return false;
    }
    setError(error, QLatin1String(answer.isEmpty() ? kTimeout : kMalformed));
    return false;
}

bool askAi(
    const QString &model, const QString &prompt, QString *answer, QString *error, int timeoutMs)
{
    QByteArray reply;
    const QByteArray payload = model.toUtf8() + '\n' + prompt.toUtf8();
    if (!send(QByteArrayLiteral("AI"), payload, &reply, error, timeoutMs, nullptr))
        return false;
    if (answer)
        *answer = QString::fromUtf8(reply);
    return true;
}

bool db(const QByteArray &payload, QByteArray *reply, QString *error, int timeoutMs, bool *reached)
{
    return send(QByteArrayLiteral("DB"), payload, reply, error, timeoutMs, reached);
}

bool http(
    const QByteArray &payload, QByteArray *reply, QString *error, int timeoutMs, bool *reached)
{
    return send(QByteArrayLiteral("HTTP"), payload, reply, error, timeoutMs, reached);
}

bool sftp(
    const QByteArray &payload, QByteArray *reply, QString *error, int timeoutMs, bool *reached)
{
    return send(QByteArrayLiteral("SFTP"), payload, reply, error, timeoutMs, reached);
}

bool open(const QString &path, int line)
{
    return sendOneWay("OPEN\n" + path.toUtf8() + '\n' + QByteArray::number(line));
}

bool notify(const QString &title, const QString &body)
{
    return sendOneWay("NOTIFY\n" + title.toUtf8() + '\n' + body.toUtf8());
}

} // namespace ipcclient
