#include "ai/httpclient.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>
#include <QUrl>

namespace {

enum class Outcome { Ok, Cancelled, TimedOut, TooLarge, Failed };

struct NetRequest
{
    QByteArray method = "GET";
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;
    int timeoutMs = 60000;
    bool followRedirects = false;
    qint64 maxBytes = 0;
    QIODevice *out = nullptr;
};

struct NetResult
{
    Outcome outcome = Outcome::Failed;
    QString errorText;
    int status = 0;
    QString headerText;
    QByteArray body;
    double seconds = 0;
};

QString statusAndHeaders(QNetworkReply *reply, int status)
{
    QStringList lines;
    lines << QStringLiteral("HTTP/1.1 %1 %2")
                 .arg(status)
                 .arg(QString::fromUtf8(
                     reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray()));
    for (const auto &pair : reply->rawHeaderPairs())
        lines << QString::fromUtf8(pair.first) + QStringLiteral(": ")
                     + QString::fromUtf8(pair.second);
    return lines.join(QLatin1Char('\n')).trimmed();
}

// Runs one request with a manager of its own on the calling thread, so no cookie or
// connection outlives the call.
NetResult runRequest(const NetRequest &job, const std::atomic_bool *cancel)
{
    NetResult result;
    QElapsedTimer clock;
    clock.start();

    QNetworkAccessManager manager;
    QNetworkRequest request(job.url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         job.followRedirects ? QNetworkRequest::NoLessSafeRedirectPolicy
                                             : QNetworkRequest::ManualRedirectPolicy);
    for (const auto &h : job.headers)
        request.setRawHeader(h.first, h.second);

    QNetworkReply *reply = manager.sendCustomRequest(request, job.method, job.body);
    bool failed = false;
    auto fail = [&](Outcome outcome, const QString &text) {
        if (failed)
            return;
        failed = true;
        result.outcome = outcome;
        result.errorText = text;
        reply->abort();
    };

    qint64 received = 0;
    auto take = [&] {
        if (failed)
            return;
        const QByteArray chunk = reply->readAll();
        if (chunk.isEmpty())
            return;
        received += chunk.size();
        if (job.maxBytes > 0 && received > job.maxBytes) {
            fail(Outcome::TooLarge, QString());
            return;
        }
        if (job.out) {
            if (job.out->write(chunk) != chunk.size())
                fail(Outcome::Failed, QStringLiteral("could not write the download"));
        } else {
            result.body += chunk;
        }
    };

    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, take);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (job.maxBytes > 0 && length.isValid() && length.toLongLong() > job.maxBytes)
            fail(Outcome::TooLarge, QString());
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);

    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(
        &deadline, &QTimer::timeout, &loop, [&] { fail(Outcome::TimedOut, QString()); });
    if (job.timeoutMs > 0)
        deadline.start(job.timeoutMs);
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (cancel && cancel->load())
            fail(Outcome::Cancelled, QString());
    });
    if (cancel)
        poll.start(100);

    if (!reply->isFinished())
        loop.exec();
    take();

    result.seconds = clock.elapsed() / 1000.0;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A status with a transport error means the body was cut short (the peer closed before
    // the announced length, say): that is a failed exchange, not a short response.
    const QNetworkReply::NetworkError error = reply->error();
    const bool cutShort = error != QNetworkReply::NoError
                          && (error < QNetworkReply::ProxyConnectionRefusedError
                              || error == QNetworkReply::ProtocolFailure);
    if (!failed) {
        if (status.isValid() && !cutShort) {
            result.outcome = Outcome::Ok;
            result.status = status.toInt();
            result.headerText = statusAndHeaders(reply, result.status);
        } else {
            result.outcome = Outcome::Failed;
            result.errorText = reply->errorString();
        }
    }
    if (result.outcome != Outcome::Ok)
        result.body.clear();
    delete reply;
    return result;
}

QList<QPair<QByteArray, QByteArray>> headerPairs(const QStringList &lines, QString *error)
{
    QList<QPair<QByteArray, QByteArray>> out;
    for (const QString &line : lines) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        const QString name = colon > 0 ? line.left(colon).trimmed() : QString();
        if (name.isEmpty() || name.contains(QLatin1Char(' ')) || line.contains(QLatin1Char('\n'))
            || line.contains(QLatin1Char('\r'))) {
            *error = QStringLiteral("invalid header: %1").arg(line);
            return {};
        }
        out.append({name.toLatin1(), line.mid(colon + 1).trimmed().toUtf8()});
    }
    return out;
}

QString downloadError(const NetResult &r, qint64 maxBytes)
{
    switch (r.outcome) {
    case Outcome::Ok:
        if (r.status >= 200 && r.status <= 299)
            return QString();
        return QStringLiteral("HTTP %1").arg(r.status);
    case Outcome::Cancelled:
        return QStringLiteral("download cancelled");
    case Outcome::TimedOut:
        return QStringLiteral("download timed out");
    case Outcome::TooLarge:
        return QStringLiteral("download exceeds the size limit (%1 bytes)").arg(maxBytes);
    case Outcome::Failed:
        break;
    }
    return r.errorText.isEmpty() ? QStringLiteral("download failed") : r.errorText;
}

} // namespace

HttpResponse HttpClient::send(const QString &method,
                              const QString &url,
                              const QStringList &headers,
                              const QString &body,
                              const std::atomic_bool *cancel,
                              int timeoutMs,
                              bool followRedirects,
                              HttpEngine engine)
{
    Q_UNUSED(engine)
    HttpResponse response;
    const QUrl target(url);
    const QString scheme = target.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) {
        response.error = QStringLiteral("Protocol not allowed: %1:// (use http/https)").arg(scheme);
        return response;
    }
    NetRequest job;
    job.headers = headerPairs(headers, &response.error);
    if (!response.error.isEmpty())
        return response;
    job.method = method.isEmpty() ? QByteArray("GET") : method.toUpper().toLatin1();
    job.url = target;
    job.body = body.toUtf8();
    job.timeoutMs = timeoutMs;
    job.followRedirects = followRedirects;
    job.maxBytes = kMaxResponseBytes;

    const NetResult r = runRequest(job, cancel);
    response.seconds = r.seconds;
    switch (r.outcome) {
    case Outcome::Ok:
        response.ok = true;
        response.status = r.status;
        response.headers = r.headerText;
        response.rawBody = r.body;
        response.body = QString::fromUtf8(r.body);
        break;
    case Outcome::Cancelled:
        response.error = QStringLiteral("request cancelled");
        break;
    case Outcome::TimedOut:
        response.error = QStringLiteral("request timed out after %1 s").arg(timeoutMs / 1000);
        break;
    case Outcome::TooLarge:
        response.error = QStringLiteral("response exceeds the %1 MiB limit")
                             .arg(kMaxResponseBytes / (1024 * 1024));
        break;
    case Outcome::Failed:
        response.error = r.errorText.isEmpty() ? QStringLiteral("request failed") : r.errorText;
        break;
    }
    return response;
}

QString HttpClient::download(
    const QString &url, QIODevice *out, qint64 maxBytes, int timeoutMs, HttpEngine engine)
{
    Q_UNUSED(engine)
    const QUrl target(url);
    if (target.scheme().toLower() != QLatin1String("https"))
        return QStringLiteral("only https downloads are allowed");
    if (!out || !out->isWritable())
        return QStringLiteral("download failed");
    NetRequest job;
    job.url = target;
    job.followRedirects = true; // never from https down to http
    job.maxBytes = maxBytes;
    job.out = out;
    job.timeoutMs = timeoutMs;
    return downloadError(runRequest(job, nullptr), maxBytes);
}

QString HttpClient::download(const QString &url,
                             const QString &destination,
                             qint64 maxBytes,
                             int timeoutMs,
                             HttpEngine engine)
{
    if (QUrl(url).scheme().toLower() != QLatin1String("https"))
        return QStringLiteral("only https downloads are allowed");
    QSaveFile file(destination);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    const QString error = download(url, &file, maxBytes, timeoutMs, engine);
    if (!error.isEmpty()) {
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return QString();
}
