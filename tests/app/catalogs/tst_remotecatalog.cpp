#include "app/config/appconfig.h"
#include "app/catalogs/remotecatalog.h"
#include "app/store/store.h"
#include "support/testhttpsserver.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QtTest>

namespace {

bool hasOk(const QByteArray &body)
{
    return body.contains("\"ok\"");
}

QString sha(const QByteArray &body)
{
    return QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex());
}

QString stored(const QString &key)
{
    return Store::instance().value(key).toString();
}

} // namespace

// Runs on the process-wide configuration and settings database of a temporary profile,
// against an HTTPS server on 127.0.0.1.
class TestRemoteCatalog : public QObject
{
    Q_OBJECT

    QTemporaryDir m_profile;
    TestHttpsServer m_server;

    void
    route(const QByteArray &path, int status, const QByteArray &body, const QByteArray &etag = {})
    {
        TestHttpsServer::Reply r;
        r.status = status;
        r.body = body;
        if (!etag.isEmpty())
            r.headers = {{"ETag", etag}};
        m_server.setRoute(path, r);
    }

    // Waits until the fetch in flight has been applied.
    static bool settle(RemoteCatalog &c)
    {
        return QTest::qWaitFor([&] { return !c.inFlight(); }, 20000);
    }

private slots:
    void initTestCase()
    {
        qputenv("ORVELLE_PROFILE_DIR", m_profile.path().toUtf8());
        QCoreApplication::setApplicationName(QStringLiteral("Orvelle"));
        QCoreApplication::setOrganizationName(QStringLiteral("Orvelle"));
        TestHttpsServer::trustCertificate();
        QVERIFY(m_server.listen());
        AppConfig::instance().setCatalogOrigin(m_server.origin());
        QCOMPARE(AppConfig::instance().catalogOrigin, m_server.origin());
    }

    void originIsASettingWithTheBuiltInDefault()
    {
        Store probe(m_profile.filePath(QStringLiteral("other.db")), QStringLiteral("probe"));
        AppConfig fresh(probe, QString());
        fresh.load();
        QCOMPARE(fresh.catalogOrigin, QStringLiteral("https://catalog.orvelle.app"));
        QCOMPARE(RemoteCatalog::resolve(QStringLiteral("/catalog/tools.json")),
                 m_server.origin() + QStringLiteral("/catalog/tools.json"));
        QCOMPARE(RemoteCatalog::resolve(QStringLiteral("https://elsewhere/x.zip")),
                 QStringLiteral("https://elsewhere/x.zip"));
    }

    void firstFetchCachesAllFourKeysAndThenRevalidates()
    {
        const QByteArray v1 = "{\"ok\":1}";
        route("/catalog/a.json", 200, v1, "W/\"v1\"");
        RemoteCatalog c(QStringLiteral("/catalog/a.json"), QStringLiteral("catA"), hasOk, 3600000);
        QSignalSpy updated(&c, &RemoteCatalog::updated);
        QSignalSpy failed(&c, &RemoteCatalog::failed);
        const qsizetype before = m_server.requests.size();
        c.refresh(false);
        QVERIFY(updated.wait(20000));
        QCOMPARE(m_server.requests.size(), before + 1);
        QVERIFY(!m_server.requests.last().headers.contains("if-none-match"));
        QCOMPARE(stored(QStringLiteral("catA:json")), QString::fromUtf8(v1));
        QCOMPARE(stored(QStringLiteral("catA:etag")), QStringLiteral("W/\"v1\""));
        QCOMPARE(stored(QStringLiteral("catA:sha")), sha(v1));
        const qint64 fetchedAt = stored(QStringLiteral("catA:fetchedAt")).toLongLong();
        QVERIFY(fetchedAt > 0);
        QCOMPARE(c.cachedJson(), v1);

        // Fresh: nothing is requested.
        c.refresh(false);
        QVERIFY(!c.inFlight());

        // Forced: a conditional request, and a 304 only renews the fetch time.
        Store::instance().setValue(QStringLiteral("catA:fetchedAt"), 5);
        route("/catalog/a.json", 304, {});
        c.refresh(true);
        QVERIFY(c.inFlight());
        c.refresh(true); // ignored while the first one runs
        QVERIFY(settle(c));
        QCOMPARE(m_server.requests.size(), before + 2);
        QCOMPARE(m_server.requests.last().headers.value("if-none-match"), QByteArray("W/\"v1\""));
        QVERIFY(stored(QStringLiteral("catA:fetchedAt")).toLongLong() > 5);
        QCOMPARE(updated.size(), 1);
        QCOMPARE(failed.size(), 0);

        // A new body without a tag keeps the stored tag.
        const QByteArray v2 = "{\"ok\":2}";
        route("/catalog/a.json", 200, v2);
        c.refresh(true);
        QVERIFY(updated.wait(20000));
        QCOMPARE(c.cachedJson(), v2);
        QCOMPARE(stored(QStringLiteral("catA:etag")), QStringLiteral("W/\"v1\""));
    }

    // What the checker refuses, what the feed does not vouch for, and every failure keep the
    // previous copy.
    void failuresKeepTheCache_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("published");
        QTest::newRow("refused body") << QByteArray("/catalog/refused.json") << 0 << false;
        QTest::newRow("checksum mismatch") << QByteArray("/catalog/tampered.json") << 0 << true;
        QTest::newRow("404") << QByteArray("/catalog/missing.json") << 404 << false;
        QTest::newRow("garbage") << QByteArray("/catalog/garbage.json") << -1 << false;
        QTest::newRow("slow") << QByteArray("/catalog/slow.json") << -1 << false;
    }

    void failuresKeepTheCache()
    {
        QFETCH(QByteArray, path);
        QFETCH(int, status);
        QFETCH(bool, published);
        TestHttpsServer::Reply r;
        r.body = "{\"ok\":\"new\"}";
        if (path.contains("refused"))
            r.body = "[\"not a catalogue\"]";
        if (path.contains("garbage"))
            r.garbage = true;
        if (path.contains("slow"))
            r.hang = true;
        if (!path.contains("missing"))
            m_server.setRoute(path, r);

        const QString name = QStringLiteral("cat") + QString::fromLatin1(QTest::currentDataTag());
        const QByteArray old = "{\"ok\":\"old\"}";
        Store &store = Store::instance();
        store.setValue(name + QStringLiteral(":json"), QString::fromUtf8(old));
        store.setValue(name + QStringLiteral(":etag"), QStringLiteral("\"old\""));
        store.setValue(name + QStringLiteral(":sha"), sha(old));
        store.setValue(name + QStringLiteral(":fetchedAt"), 7);

        RemoteCatalog c(QString::fromLatin1(path), name, hasOk, 1000);
        c.setTimeoutMs(1000);
        if (published)
            c.setPublishedSha(sha("{\"ok\":\"what the feed named\"}"));
        QSignalSpy updated(&c, &RemoteCatalog::updated);
        QSignalSpy failed(&c, &RemoteCatalog::failed);
        c.refresh(true);
        QVERIFY(failed.wait(20000));
        QCOMPARE(failed.first().first().toInt(), status);
        QCOMPARE(updated.size(), 0);
        QCOMPARE(c.cachedJson(), old);
        QCOMPARE(stored(name + QStringLiteral(":etag")), QStringLiteral("\"old\""));
        QCOMPARE(stored(name + QStringLiteral(":sha")), sha(old));
        QCOMPARE(stored(name + QStringLiteral(":fetchedAt")), QStringLiteral("7"));
        QVERIFY(!RemoteCatalog::failureText(status).isEmpty());
    }

    void publishedChecksumAdmitsTheMatchingBody()
    {
        const QByteArray body = "{\"ok\":\"published\"}";
        route("/catalog/pub.json", 200, body);
        RemoteCatalog c(QStringLiteral("/catalog/pub.json"), QStringLiteral("catPub"), hasOk, 1000);
        QSignalSpy updated(&c, &RemoteCatalog::updated);
        c.syncToSha(sha(body).toUpper());
        QVERIFY(updated.wait(20000));
        QCOMPARE(c.cachedJson(), body);
    }

    void serverDown()
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
        const quint16 port = probe.serverPort();
        probe.close();
        RemoteCatalog c(QStringLiteral("https://127.0.0.1:%1/catalog/x.json").arg(port),
                        QStringLiteral("catDown"),
                        hasOk,
                        1000);
        QSignalSpy failed(&c, &RemoteCatalog::failed);
        c.refresh(false);
        QVERIFY(failed.wait(20000));
        QCOMPARE(failed.first().first().toInt(), -1);
    }

    void plainHttpIsNeverFetched()
    {
        const qsizetype before = m_server.requests.size();
        RemoteCatalog c(QStringLiteral("http://127.0.0.1:1/catalog/x.json"),
                        QStringLiteral("catPlain"),
                        hasOk,
                        1000);
        QSignalSpy failed(&c, &RemoteCatalog::failed);
        c.refresh(true);
        QVERIFY(failed.wait(5000));
        QCOMPARE(failed.first().first().toInt(), -1);
        QCOMPARE(m_server.requests.size(), before);
    }

    void syncToSha()
    {
        const QByteArray body = "{\"ok\":\"s\"}";
        route("/catalog/sync.json", 200, body);
        Store &store = Store::instance();
        RemoteCatalog c(
            QStringLiteral("/catalog/sync.json"), QStringLiteral("catSync"), hasOk, 3600000);
        QSignalSpy updated(&c, &RemoteCatalog::updated);

        // Nothing cached: a checksum forces the fetch although the copy counts as fresh.
        store.setValue(QStringLiteral("catSync:fetchedAt"), QDateTime::currentMSecsSinceEpoch());
        c.syncToSha(sha(body));
        QVERIFY(updated.wait(20000));

        // The same checksum, stored in upper case: no request, only the clock restarts.
        store.setValue(QStringLiteral("catSync:sha"), sha(body).toUpper());
        store.setValue(QStringLiteral("catSync:fetchedAt"), 3);
        const qsizetype before = m_server.requests.size();
        c.syncToSha(sha(body));
        QVERIFY(!c.inFlight());
        QCOMPARE(m_server.requests.size(), before);
        QVERIFY(stored(QStringLiteral("catSync:fetchedAt")).toLongLong() > 3);
    }

    void offlineSwitchStopsEveryRequest()
    {
        RemoteCatalog c(QStringLiteral("/catalog/off.json"), QStringLiteral("catOff"), hasOk, 1000);
        Store::instance().setValue(QStringLiteral("catOff:json"), QStringLiteral("{\"ok\":0}"));
        AppConfig::instance().setToolCatalogOnline(false);
        c.refresh(true);
        QVERIFY(!c.inFlight());
        c.syncToSha(sha("something else"));
        QVERIFY(!c.inFlight());
        QCOMPARE(c.cachedJson(), QByteArray("{\"ok\":0}"));
        AppConfig::instance().setToolCatalogOnline(true);
    }

    void etagHeader()
    {
        QCOMPARE(RemoteCatalog::etagFromHeaders(
                     QStringLiteral("HTTP/1.1 200 OK\n: odd\netag:  \"x\" \nETag: \"y\"")),
                 QStringLiteral("\"x\""));
        QCOMPARE(RemoteCatalog::etagFromHeaders(QStringLiteral(":ETag: \"z\"")), QString());
    }
};

QTEST_GUILESS_MAIN(TestRemoteCatalog)
#include "tst_remotecatalog.moc"
