#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>

class QSslServer;
class QTcpSocket;

// A small HTTPS server on 127.0.0.1 for tests, with a certificate made for that address.
// Each path answers what setRoute() gave it; unknown paths answer 404.
class TestHttpsServer : public QObject
{
    Q_OBJECT

public:
    struct Reply
    {
        int status = 200;
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        bool hang = false;      // never answer
        bool garbage = false;   // answer bytes that are not HTTP
        bool truncated = false; // promise more body than is sent, then close
    };

    struct Request
    {
        QByteArray method;
        QByteArray path;
        QHash<QByteArray, QByteArray> headers; // names in lower case
    };

    explicit TestHttpsServer(QObject *parent = nullptr);
    ~TestHttpsServer() override;

    bool listen();
    QString origin() const; // "https://127.0.0.1:PORT"
    void setRoute(const QByteArray &path, const Reply &reply);
    QList<Request> requests;

    // Makes the process trust the server's certificate.
    static void trustCertificate();

private:
    void serve(QTcpSocket *socket);

    QSslServer *m_server = nullptr;
    QHash<QByteArray, Reply> m_routes;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};
