#include "app/catalogs/remotecatalog.h"

#include "ai/httpclient.h"
#include "app/config/appconfig.h"
#include "app/runtime/inflight.h"
#include "app/store/store.h"
#include "app/catalogs/updatefeed.h"
#include "app/catalogs/catalogsignature.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QPointer>
#include <QUrl>

namespace {

const char kFeedKey[] = "updateCheck:json";

QString sha256Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

} // namespace

RemoteCatalog::RemoteCatalog(
    const QString &url, const QString &name, Checker checker, qint64 intervalMs, QObject *parent)
    : QObject(parent)
    , m_url(url)
    , m_name(name)
    , m_checker(std::move(checker))
    , m_intervalMs(intervalMs)
{}

QString RemoteCatalog::key(const char *suffix) const
{
    return m_name + QLatin1String(suffix);
}

QString RemoteCatalog::origin()
{
    QString o = AppConfig::instance().catalogOrigin.trimmed();
    if (o.isEmpty())
        o = QString::fromLatin1(AppConfig::kDefaultCatalogOrigin);
    while (o.endsWith(QLatin1Char('/')))
        o.chop(1);
    return o;
}

QString RemoteCatalog::resolve(const QString &pathOrUrl)
{
    if (pathOrUrl.startsWith(QLatin1Char('/')))
        return origin() + pathOrUrl;
    return pathOrUrl;
}

QString RemoteCatalog::url() const
{
    return resolve(m_url);
}

QString RemoteCatalog::feedChecksum(const QString &fileName)
{
    const QByteArray feed = Store::instance().value(QLatin1String(kFeedKey)).toString().toUtf8();
    return updatefeed::catalogHashes(feed).value(fileName);
}

void RemoteCatalog::setPublishedSha(const QString &sha)
{
    m_publishedSha = sha.trimmed().toLower();
}

QByteArray RemoteCatalog::cachedJson() const
{
    return Store::instance().value(key(":json")).toString().toUtf8();
}

QByteArray RemoteCatalog::cachedSignature() const
{
    return QByteArray::fromBase64(Store::instance().value(key(":sig")).toString().toLatin1());
}

void RemoteCatalog::refresh(bool force)
{
    if (m_inFlight)
        return;
    if (!AppConfig::instance().featureToolCatalogOnline)
        return;
    Store &store = Store::instance();
    if (!force) {
        const qint64 fetchedAt = store.value(key(":fetchedAt")).toLongLong();
        if (fetchedAt > 0 && nowMs() - fetchedAt < m_intervalMs)
            return;
    }
    m_inFlight = true;
    const QString etag = store.value(key(":etag")).toString();
    const QString target = url();
    const int timeoutMs = m_timeoutMs;
    QPointer<RemoteCatalog> guard(this);

    // The catalogues decide what the program offers to run: never fetch them in clear text.
    if (QUrl(target).scheme() != QLatin1String("https")) {
        QMetaObject::invokeMethod(
            this,
            [this, target] {
                finish(-1, {}, {}, {}, QStringLiteral("not an https address: %1").arg(target));
            },
            Qt::QueuedConnection);
        return;
    }

    const bool withSignature = m_fetchesSignature;
    const bool started = inflight::start(
        "RemoteCatalog::refresh", [guard, target, etag, timeoutMs, withSignature] {
            int status = -1;
            QByteArray body;
            QByteArray signature;
            QString tag;
            QString detail;
            inflight::runLabelled("RemoteCatalog::refresh", [&] {
                QStringList headers;
                if (!etag.isEmpty())
                    headers << QStringLiteral("If-None-Match: %1").arg(etag);
                const HttpResponse r = HttpClient::send(QStringLiteral("GET"),
                                                        target,
                                                        headers,
                                                        QString(),
                                                        nullptr,
                                                        timeoutMs,
                                                        false,
                                                        HttpEngine::Automatic);
                if (!r.ok) {
                    detail = r.error;
                    return;
                }
                status = r.status;
                tag = etagFromHeaders(r.headers);
                body = r.body.toUtf8();
                if (status != 200 || !withSignature)
                    return;
                // A missing signature is no failure: the body then counts as unsigned.
                const HttpResponse s = HttpClient::send(QStringLiteral("GET"),
                                                        target + QLatin1String(".sig"),
                                                        {},
                                                        QString(),
                                                        nullptr,
                                                        timeoutMs,
                                                        false,
                                                        HttpEngine::Automatic);
                if (s.ok && s.status == 200)
                    signature = catalogsignature::decode(s.rawBody);
            });
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [guard, status, body, tag, signature, detail] {
                    if (guard)
                        guard->finish(status, body, tag, signature, detail);
                },
                Qt::QueuedConnection);
        });
    if (!started)
        finish(-1, {}, {}, {}, QStringLiteral("could not start the request"));
}

QString RemoteCatalog::etagFromHeaders(const QString &headers)
{
    const QStringList lines = headers.split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            continue;
        if (line.left(colon).trimmed().compare(QLatin1String("ETag"), Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return QString();
}

void RemoteCatalog::finish(int status,
                           const QByteArray &body,
                           const QString &etag,
                           const QByteArray &signature,
                           const QString &detail)
{
    if (!detail.isEmpty())
        qWarning("RemoteCatalog: %s: %s", qPrintable(m_name), qPrintable(detail));
    applyResult(status, body, etag, signature);
}

void RemoteCatalog::applyResult(int status,
                                const QByteArray &body,
                                const QString &etag,
                                const QByteArray &signature)
{
    m_inFlight = false;
    Store &store = Store::instance();
    if (status == 304) {
        store.setValue(key(":fetchedAt"), nowMs());
        return;
    }
    if (status != 200) {
        if (status > 0)
            qWarning("RemoteCatalog: %s: HTTP %d", qPrintable(m_name), status);
        emit failed(status);
        return;
    }
    const QString sha = sha256Hex(body);
    // Unsigned bodies are trusted only as far as the update feed vouches for them.
    if (!m_publishedSha.isEmpty() && sha != m_publishedSha) {
        qWarning("RemoteCatalog: %s: the body does not match the checksum of the update feed",
                 qPrintable(m_name));
        emit failed(0);
        return;
    }
    if (!m_checker || !m_checker(body)) {
        qWarning("RemoteCatalog: %s: the server sent a body that is not a valid catalogue",
                 qPrintable(m_name));
        emit failed(0);
        return;
    }
    store.setValue(key(":json"), QString::fromUtf8(body));
    // Checked where the body is read; a signature of an older body never stays beside it.
    store.setValue(key(":sig"), QString::fromLatin1(signature.toBase64()));
    if (!etag.isEmpty())
        store.setValue(key(":etag"), etag);
    store.setValue(key(":sha"), sha);
    store.setValue(key(":fetchedAt"), nowMs());
    emit updated();
}

void RemoteCatalog::syncToSha(const QString &sha)
{
    setPublishedSha(sha);
    if (m_publishedSha.isEmpty()) {
        refresh(false);
        return;
    }
    Store &store = Store::instance();
    const QString cached = store.value(key(":json")).toString();
    const QString stored = store.value(key(":sha")).toString();
    if (cached.isEmpty() || stored.compare(m_publishedSha, Qt::CaseInsensitive) != 0) {
        refresh(true);
        return;
    }
    store.setValue(key(":fetchedAt"), nowMs());
}

QString RemoteCatalog::failureText(int status)
{
    if (status == 0)
        return tr("O servidor de catálogos enviou um catálogo inválido; a cópia guardada "
                  "continua em uso.");
    if (status > 0)
        return tr("O servidor de catálogos respondeu com o erro HTTP %1; a cópia guardada "
                  "continua em uso.")
            .arg(status);
    return tr("Não foi possível falar com o servidor de catálogos; a cópia guardada continua "
              "em uso.");
}
