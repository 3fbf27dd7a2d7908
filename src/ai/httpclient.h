#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>

class QIODevice;

// How a request is carried out. Only the Qt network engine exists so far: every value runs
// the request through Qt's network access manager on the calling thread.
enum class HttpEngine : int {
    Curl = 0,
    NetworkThread = 1,
    Automatic = 2,
};

// The outcome of one request.
struct HttpResponse
{
    bool ok = false; // an HTTP response was received, whatever its status
    QString error;   // English text when ok is false
    int status = 0;
    double seconds = 0;
    QString headers; // status line and header lines, one per line
    QString body;    // decoded from UTF-8
    QByteArray rawBody;
};

// Outgoing HTTP for everything but the cloud sync. Every operation blocks the calling thread
// until the exchange is over; call them from background jobs, never from the GUI thread.
class HttpClient
{
public:
    // One request with "Name: value" header lines and a text body sent as UTF-8. Only http
    // and https addresses are accepted; a response larger than 8 MiB is refused.
    static HttpResponse send(const QString &method,
                             const QString &url,
                             const QStringList &headers,
                             const QString &body,
                             const std::atomic_bool *cancel,
                             int timeoutMs,
                             bool followRedirects,
                             HttpEngine engine);

    // Fetches an https resource into `destination`, which is replaced only on success.
    // Result: empty on success, else the error text.
    static QString download(const QString &url,
                            const QString &destination,
                            qint64 maxBytes,
                            int timeoutMs,
                            HttpEngine engine);
    // The same into an open device (a private temporary file, say); on failure the device
    // holds a partial body that the caller throws away.
    static QString
    download(const QString &url, QIODevice *out, qint64 maxBytes, int timeoutMs, HttpEngine engine);

    static constexpr qint64 kMaxResponseBytes = 8388608;
};
