#include "testhttpsserver.h"

#include <QHostAddress>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>

namespace {

// A self-signed certificate for 127.0.0.1 and localhost, valid 2020 to 2119, made only for
// these tests.
const char kCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBdTCCARugAwIBAgICEAAwCgYIKoZIzj0EAwIwFDESMBAGA1UEAwwJbG9jYWxo
b3N0MCAXDTIwMDEwMTAwMDAwMFoYDzIxMTkxMjMxMDAwMDAwWjAUMRIwEAYDVQQD
DAlsb2NhbGhvc3QwWTATBgcqhkjOPQIBBggqhkjOPQMBBwNCAASPCRXzPJxodJYa
YQNCdq1WR9gDy/NjvGfdEKgbxTqJQoDp8hOYtm7SxUGyIlI4JraEB74WDIjSfpIJ
rJRBSGcLo1swWTAaBgNVHREEEzARhwR/AAABgglsb2NhbGhvc3QwDwYDVR0TAQH/
BAUwAwEB/zALBgNVHQ8EBAMCAoQwHQYDVR0OBBYEFN9/Q/tX2pi9f73m7XpoKG2a
xXRRMAoGCCqGSM49BAMCA0gAMEUCIQDQkHo6um+QTdb8FgxxuDsgt4amALizCPo2
7+U2cFFHQQIgQHbimAzQ77CPq+hhfZYHxZwpbrwWRpWQ78wQPp5Vfy0=
-----END CERTIFICATE-----
)";

const char kKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQgB50TIIaDMdhX7dI3
q2pu5T6yssuP70sLEhI8pbKHRRihRANCAASPCRXzPJxodJYaYQNCdq1WR9gDy/Nj
vGfdEKgbxTqJQoDp8hOYtm7SxUGyIlI4JraEB74WDIjSfpIJrJRBSGcL
-----END PRIVATE KEY-----
)";

QSslCertificate certificate()
{
    return QSslCertificate(QByteArray(kCertificate), QSsl::Pem);
}

QByteArray reason(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 304:
        return "Not Modified";
    case 404:
        return "Not Found";
    default:
        return "Status";
    }
}

} // namespace

TestHttpsServer::TestHttpsServer(QObject *parent)
    : QObject(parent)
    , m_server(new QSslServer(this))
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setLocalCertificate(certificate());
    config.setPrivateKey(QSslKey(QByteArray(kKey), QSsl::Ec, QSsl::Pem));
    config.setPeerVerifyMode(QSslSocket::VerifyNone);
    m_server->setSslConfiguration(config);
    connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
                m_buffers.remove(socket);
                socket->deleteLater();
            });
            serve(socket);
        }
    });
}

TestHttpsServer::~TestHttpsServer() = default;

void TestHttpsServer::trustCertificate()
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.addCaCertificate(certificate());
    QSslConfiguration::setDefaultConfiguration(config);
}

bool TestHttpsServer::listen()
{
    return m_server->listen(QHostAddress::LocalHost, 0);
}

QString TestHttpsServer::origin() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(m_server->serverPort());
}

void TestHttpsServer::setRoute(const QByteArray &path, const Reply &reply)
{
    m_routes.insert(path, reply);
}

void TestHttpsServer::serve(QTcpSocket *socket)
{
    QByteArray &buffer = m_buffers[socket];
    buffer += socket->readAll();
    const qsizetype end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    buffer.clear();
    Request request;
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    request.method = first.value(0);
    request.path = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines.at(i).indexOf(':');
        if (colon > 0)
            request.headers.insert(lines.at(i).left(colon).trimmed().toLower(),
                                   lines.at(i).mid(colon + 1).trimmed());
    }
    requests.append(request);

    const auto route = m_routes.constFind(request.path);
    Reply reply;
    if (route == m_routes.constEnd())
        reply.status = 404;
    else
        reply = route.value();
    if (reply.hang)
        return;
    QByteArray out;
    if (reply.garbage) {
        out = "\x01\x02 this is not HTTP at all\r\n\r\n";
    } else {
        out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reason(reply.status)
              + "\r\nContent-Length: "
              + QByteArray::number(reply.body.size() * (reply.truncated ? 2 : 1))
              + "\r\nConnection: close\r\n";
        for (const auto &h : reply.headers)
            out += h.first + ": " + h.second + "\r\n";
        out += "\r\n" + reply.body;
    }
    socket->write(out);
    socket->disconnectFromHost();
}
