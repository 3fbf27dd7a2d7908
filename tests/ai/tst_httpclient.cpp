#include "ai/httpclient.h"
#include "support/testhttpsserver.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <QtTest>

// The client blocks its thread, so each call runs on a worker while this thread serves.
class TestHttpClient : public QObject
{
    Q_OBJECT

    TestHttpsServer m_server;
    QTemporaryDir m_dir;

    template<class F>
    static auto offThread(F f)
    {
        QFuture<decltype(f())> future = QtConcurrent::run(f);
        QTest::qWaitFor([&] { return future.isFinished(); }, 30000);
        return future.result();
    }

private slots:
    void initTestCase()
    {
        TestHttpsServer::trustCertificate();
        QVERIFY(m_server.listen());
        TestHttpsServer::Reply ok;
        ok.headers = {{"ETag", "W/\"abc\""}};
        ok.body = "ol\xc3\xa1";
        m_server.setRoute("/ok", ok);
        TestHttpsServer::Reply hang;
        hang.hang = true;
        m_server.setRoute("/hang", hang);
        TestHttpsServer::Reply garbage;
        garbage.garbage = true;
        m_server.setRoute("/garbage", garbage);
        TestHttpsServer::Reply big;
        big.body = QByteArray(5000, 'x');
        m_server.setRoute("/big", big);
        TestHttpsServer::Reply cut = big;
        cut.truncated = true;
        m_server.setRoute("/cut", cut);
    }

    void sendGetsStatusHeadersAndBody()
    {
        const QString url = m_server.origin() + QStringLiteral("/ok");
        const HttpResponse r = offThread([url] {
            return HttpClient::send(QStringLiteral("GET"),
                                    url,
                                    {QStringLiteral("If-None-Match: \"x\"")},
                                    QString(),
                                    nullptr,
                                    10000,
                                    false,
                                    HttpEngine::Automatic);
        });
        QVERIFY2(r.ok, qPrintable(r.error));
        QCOMPARE(r.status, 200);
        QCOMPARE(r.body, QStringLiteral("olá"));
        QVERIFY(r.headers.contains(QStringLiteral("W/\"abc\"")));
        QCOMPARE(m_server.requests.last().headers.value("if-none-match"), QByteArray("\"x\""));

        const QString missing = m_server.origin() + QStringLiteral("/nothing");
        const HttpResponse notFound = offThread([missing] {
            return HttpClient::send(QStringLiteral("GET"),
                                    missing,
                                    {},
                                    {},
                                    nullptr,
                                    10000,
                                    false,
                                    HttpEngine::Automatic);
        });
        QVERIFY(notFound.ok); // an HTTP error status is still a response
        QCOMPARE(notFound.status, 404);
    }

    void sendFailures_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("error");
        QTest::newRow("slow server") << "/hang"
                                     << "request timed out after 1 s";
        QTest::newRow("garbage") << "/garbage"
                                 << "";
        QTest::newRow("scheme") << "ftp://127.0.0.1/x"
                                << "Protocol not allowed: ftp:// (use http/https)";
    }

    void sendFailures()
    {
        QFETCH(QString, path);
        QFETCH(QString, error);
        const QString url = path.startsWith(QLatin1Char('/')) ? m_server.origin() + path : path;
        const HttpResponse r = offThread([url] {
            return HttpClient::send(
                QStringLiteral("GET"), url, {}, {}, nullptr, 1500, false, HttpEngine::Automatic);
        });
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        if (!error.isEmpty())
            QCOMPARE(r.error, error);
    }

    void sendCancels()
    {
        std::atomic_bool cancel{false};
        const QString url = m_server.origin() + QStringLiteral("/hang");
        QFuture<HttpResponse> future = QtConcurrent::run([url, &cancel] {
            return HttpClient::send(
                QStringLiteral("GET"), url, {}, {}, &cancel, 60000, false, HttpEngine::Automatic);
        });
        QTRY_VERIFY(!m_server.requests.isEmpty() && m_server.requests.last().path == "/hang");
        cancel = true;
        QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 10000);
        QCOMPARE(future.result().error, QStringLiteral("request cancelled"));
    }

    void downloadRules()
    {
        const QString target = m_dir.filePath(QStringLiteral("out.bin"));
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();

        const QString plain = QStringLiteral("http://127.0.0.1:1/x");
        QCOMPARE(offThread([plain, target] {
                     return HttpClient::download(plain, target, 100, 5000, HttpEngine::Automatic);
                 }),
                 QStringLiteral("only https downloads are allowed"));

        const QString big = m_server.origin() + QStringLiteral("/big");
        QCOMPARE(offThread([big, target] {
                     return HttpClient::download(big, target, 1000, 5000, HttpEngine::Automatic);
                 }),
                 QStringLiteral("download exceeds the size limit (1000 bytes)"));
        const QString missing = m_server.origin() + QStringLiteral("/none");
        QCOMPARE(offThread([missing, target] {
                     return HttpClient::download(missing, target, 0, 5000, HttpEngine::Automatic);
                 }),
                 QStringLiteral("HTTP 404"));
        // Failed downloads leave the old file alone.
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
        old.close();

        QCOMPARE(offThread([big, target] {
                     return HttpClient::download(big, target, 5000, 5000, HttpEngine::Automatic);
                 }),
                 QString());
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray(5000, 'x'));
        old.close();
    }

    // A connection that drops before the announced length is a failure, never a short file.
    void cutShortBodyFails()
    {
        const QString cut = m_server.origin() + QStringLiteral("/cut");
        const HttpResponse r = offThread([cut] {
            return HttpClient::send(
                QStringLiteral("GET"), cut, {}, {}, nullptr, 5000, false, HttpEngine::Automatic);
        });
        QVERIFY(!r.ok);
        QVERIFY(!r.error.isEmpty());
        QVERIFY(r.rawBody.isEmpty());

        const QString target = m_dir.filePath(QStringLiteral("cut.bin"));
        QFile old(target);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
        old.close();
        QVERIFY(!offThread([cut, target] {
                     return HttpClient::download(cut, target, 0, 5000, HttpEngine::Automatic);
                 }).isEmpty());
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old"));
    }
};

QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_httpclient.moc"
