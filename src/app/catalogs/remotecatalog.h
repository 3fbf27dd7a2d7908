#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

// One JSON document of the catalogue server, fetched conditionally on a background job and
// cached in the settings database under its name followed by ":json", ":etag", ":fetchedAt",
// ":sha" and, for a signed document, ":sig". A body is cached only when it matches the checksum the
// update feed published for it (when there is one) and the checker approves it; anything else keeps
// the old copy.
class RemoteCatalog : public QObject
{
    Q_OBJECT

public:
    using Checker = std::function<bool(const QByteArray &)>;

    // `url` is a full https address, or a path ("/catalog/tools.json") under the configured
    // catalogue origin, resolved at each fetch.
    RemoteCatalog(const QString &url,
                  const QString &name,
                  Checker checker,
                  qint64 intervalMs,
                  QObject *parent = nullptr);

    void refresh(bool force);
    void syncToSha(const QString &sha);
    QByteArray cachedJson() const;
    // The detached signature fetched with the cached body (raw bytes), empty when the server
    // had none.
    QByteArray cachedSignature() const;
    // Fetch the body's detached signature (its address followed by ".sig") with every body.
    void setFetchesSignature(bool on) { m_fetchesSignature = on; }

    QString name() const { return m_name; }
    QString url() const;
    bool inFlight() const { return m_inFlight; }

    // The checksum the update feed publishes for this document; empty when it names none.
    void setPublishedSha(const QString &sha);
    QString publishedSha() const { return m_publishedSha; }
    // The time limit of one request (60000 ms unless changed).
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }

    // Applies the result of a fetch on the GUI thread; for the background job only.
    void applyResult(int status,
                     const QByteArray &body,
                     const QString &etag,
                     const QByteArray &signature = QByteArray());

    // The configured origin of the catalogue server, without a trailing slash.
    static QString origin();
    // A path under the origin, or a full address unchanged.
    static QString resolve(const QString &pathOrUrl);
    // The checksum of `fileName` in the update feed cached from an earlier fetch.
    static QString feedChecksum(const QString &fileName);
    // The entity tag of a raw header block, empty when none.
    static QString etagFromHeaders(const QString &headers);
    // What a screen tells the user after `failed`: the kept copy stays in use.
    static QString failureText(int status);

signals:
    void updated();
    void failed(int status);

private:
    QString key(const char *suffix) const;
    void finish(int status,
                const QByteArray &body,
                const QString &etag,
                const QByteArray &signature,
                const QString &detail);

    QString m_url;
    QString m_name;
    Checker m_checker;
    qint64 m_intervalMs = 0;
    bool m_inFlight = false;
    QString m_publishedSha;
    int m_timeoutMs = 60000;
    bool m_fetchesSignature = false;
};
