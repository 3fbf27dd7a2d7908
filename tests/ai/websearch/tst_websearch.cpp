#include "ai/websearch/websearch.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QtTest>

using namespace websearch;

namespace {

// A plain HTTP server on 127.0.0.1 in the style of a SearXNG instance: every request gets
// the one answer set, and the request lines are kept. It is served by the event loop that the
// blocking client runs on this thread.
class FakeSearchServer : public QObject
{
public:
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    QList<QByteArray> targets;
    QList<QByteArray> heads;

    bool listen()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *s = m_server.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, this, [this, s] { serve(s); });
        });
        return m_server.listen(QHostAddress::LocalHost);
    }
    QString origin() const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
    }

private:
    void serve(QTcpSocket *s)
    {
        QByteArray &in = m_buffers[s];
        in += s->readAll();
        const qsizetype end = in.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        const QByteArray head = in.left(end);
        targets << head.split('\n').first().split(' ').value(1);
        heads << head;
        const QByteArray reply = "HTTP/1.1 " + QByteArray::number(status)
                                 + " X\r\nContent-Type: " + contentType
                                 + "\r\nContent-Length: " + QByteArray::number(body.size())
                                 + "\r\nConnection: close\r\n\r\n" + body;
        s->write(reply);
        s->disconnectFromHost();
        m_buffers.remove(s);
    }

    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_buffers;
};

Provider provider(const QString &key)
{
    return *findProvider(providers({}, "en"), key);
}

QString queryOf(const QString &url)
{
    return QUrl(url).query(QUrl::FullyEncoded);
}

} // namespace

class TestWebSearch : public QObject
{
    Q_OBJECT

private slots:
    void cleaning()
    {
        bool cut = true;
        QCOMPARE(cleanQuery("  a \t b\n c ", &cut), QStringLiteral("a b c"));
        QVERIFY(!cut);
        QCOMPARE(cleanQuery(QString(500, u'x'), &cut).size(), 200);
        QVERIFY(cut);
        const QString straddle = QString(199, u'x') + QStringLiteral("😀") + QString(50, u'y');
        QCOMPARE(cleanQuery(straddle, &cut), QString(199, u'x'));
        QVERIFY(cleanQuery(" \n ").isEmpty());
        QCOMPARE(plainText("<b>a&amp;lt;b</b>&quot;c&#39;&#x27; &nbsp; d&gt;"),
                 QStringLiteral("a&lt;b\"c'' d>"));
    }

    void requests()
    {
        QJsonObject none;
        Request r = buildRequest(provider("brave"), "c++ é", 0, " key1 ", none);
        QVERIFY(r.error.isEmpty());
        QCOMPARE(r.method, QStringLiteral("GET"));
        QCOMPARE(r.host, QStringLiteral("api.search.brave.com"));
        QCOMPARE(queryOf(r.url), QStringLiteral("q=c%2B%2B%20%C3%A9&count=5"));
        QCOMPARE(r.headers,
                 (QStringList{"Accept: application/json",
                              "User-Agent: Orvelle/0.11.0",
                              "X-Subscription-Token: key1"}));
        QVERIFY(r.body.isEmpty());
        QCOMPARE(queryOf(buildRequest(provider("brave"), "q", 25, "k", none).url),
                 QStringLiteral("q=q&count=10"));

        QCOMPARE(buildRequest(provider("brave"), " ", 3, "k", none).error,
                 QStringLiteral("web_search needs query: the words to search for."));
        QCOMPARE(buildRequest(provider("brave"), "q", 3, " ", none).error,
                 QStringLiteral("No API key is set for Brave Search."));
        QCOMPARE(buildRequest(provider("google_cse"), "q", 3, "k", none).error,
                 QStringLiteral("Google Programmable Search needs the search engine id (cx)."));
        r = buildRequest(provider("google_cse"), "q", 3, "k", {{"cx", " e1 "}});
        QCOMPARE(queryOf(r.url), QStringLiteral("cx=e1&q=q&num=3&key=k"));

        r = buildRequest(
            provider("searxng"), "q", 3, QString(), {{"url", " http://127.0.0.1:8888/sx// "}});
        QCOMPARE(r.url, QStringLiteral("http://127.0.0.1:8888/sx/search?q=q&format=json"));
        for (const QString &bad : {"127.0.0.1:8888", "ftp://host", "", "http://"})
            QCOMPARE(buildRequest(provider("searxng"), "q", 3, QString(), {{"url", bad}}).error,
                     QStringLiteral(
                         "SearXNG needs the address of your instance (http:// or https://)."));

        r = buildRequest(provider("tavily"), "olá", 4, "tv-1", none);
        QCOMPARE(r.method, QStringLiteral("POST"));
        QCOMPARE(r.headers.mid(2),
                 (QStringList{"Authorization: Bearer tv-1", "Content-Type: application/json"}));
        QCOMPARE(r.body, QStringLiteral("{\"max_results\":4,\"query\":\"olá\"}"));
        r = buildRequest(provider("exa"), "q", 2, "ex", none);
        QCOMPARE(QJsonDocument::fromJson(r.body.toUtf8()).object(),
                 QJsonObject({{"query", "q"},
                              {"numResults", 2},
                              {"contents", QJsonObject{{"highlights", true}}}}));
        QCOMPARE(buildRequest(provider("jina"), "q", 2, "j", none).body,
                 QStringLiteral("{\"num\":2,\"q\":\"q\"}"));

        // A provider whose address is not https never gets the key.
        Provider plain = provider("brave");
        plain.endpoint = QStringLiteral("http://api.example/search");
        QVERIFY(!buildRequest(plain, "q", 3, "k", none).error.isEmpty());
    }

    void hits()
    {
        QString reason;
        QVERIFY(parseHits("searxng", "<html>oops</html>", &reason).isEmpty());
        QCOMPARE(reason, QStringLiteral("the search service did not answer in JSON"));

        const QByteArray searx
            = QStringLiteral("{\"results\":["
                             "{\"title\":\"<b>Um</b> &amp; dois\",\"url\":\" https://a.org/x "
                             "\",\"content\":\"%1\",\"publishedDate\":\"2024-01-02\"},"
                             "{\"title\":\"sem url\"},"
                             "{\"title\":\"relativa\",\"url\":\"/x\"},"
                             "{\"title\":\"ftp\",\"url\":\"ftp://a.org\"},"
                             "{\"url\":\"http://semtitulo.org/p\",\"content\":\"c\"}]}")
                  .arg(QString(1000, u'z'))
                  .toUtf8();
        QList<Hit> list = parseHits("searxng", searx, &reason);
        QVERIFY(reason.isEmpty());
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).title, QStringLiteral("Um & dois"));
        QCOMPARE(list.at(0).url, QStringLiteral("https://a.org/x"));
        QCOMPARE(list.at(0).snippet, QString(399, u'z') + QStringLiteral("…"));
        QCOMPARE(list.at(0).date, QStringLiteral("2024-01-02"));
        QCOMPARE(list.at(1).title, QStringLiteral("semtitulo.org"));

        list = parseHits("brave",
                         "{\"web\":{\"results\":[{\"title\":\"t\",\"url\":\"https://"
                         "b.org\",\"description\":\"d\",\"age\":\"2 dias\"}]}}");
        QCOMPARE(list.first().date, QStringLiteral("2 dias"));
        QCOMPARE(list.first().snippet, QStringLiteral("d"));
        list = parseHits("exa",
                         "{\"results\":[{\"url\":\"https://e.org\",\"highlights\":[\" a \",\"\", "
                         "\"b\"],\"summary\":\"s\"},"
                         "{\"url\":\"https://f.org\",\"summary\":\"\",\"text\":\"t\"}]}");
        QCOMPARE(list.at(0).snippet, QStringLiteral("a … b"));
        QCOMPARE(list.at(1).snippet, QStringLiteral("t"));
        list = parseHits(
            "google_cse",
            "{\"items\":[{\"title\":\"g\",\"link\":\"https://g.org\",\"snippet\":\"s\"}]}");
        QCOMPARE(list.first().url, QStringLiteral("https://g.org"));
        list = parseHits(
            "jina", "{\"data\":[{\"url\":\"https://j.org\",\"content\":\"c\",\"date\":\"d\"}]}");
        QCOMPARE(list.first().snippet, QStringLiteral("c"));
        QByteArray many = "{\"results\":[";
        for (int i = 0; i < 15; ++i)
            many += QByteArray(i ? "," : "") + "{\"url\":\"https://h.org/" + QByteArray::number(i)
                    + "\"}";
        QCOMPARE(parseHits("tavily", many + "]}").size(), 10);
        QVERIFY(parseHits("other", many + "]}").isEmpty());
        parseHits("tavily", "{\"detail\":{\"error\":\"limite\"}}", &reason);
        QCOMPARE(reason, QStringLiteral("limite"));
    }

    void errorMessages_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("message");
        QTest::newRow("text") << QByteArray("{\"error\":\"e\"}") << "e";
        QTest::newRow("message") << QByteArray(
            "{\"error\":{\"message\":\"\",\"detail\":\"d\",\"code\":\"c\"}}")
                                 << "d";
        QTest::newRow("code") << QByteArray("{\"error\":{\"code\":\"c\"}}") << "c";
        QTest::newRow("meta") << QByteArray("{\"error\":{\"meta\":{\"detail\":\"m\"}}}") << "m";
        QTest::newRow("detail") << QByteArray("{\"detail\":\"\"}") << "";
        QTest::newRow("detail object") << QByteArray("{\"detail\":{\"error\":\"x\"}}") << "x";
        QTest::newRow("none") << QByteArray("{\"results\":[]}") << "";
    }

    void errorMessages()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, message);
        QCOMPARE(errorMessage(QJsonDocument::fromJson(json).object()), message);
    }

    void masking()
    {
        Config config;
        config.key = QStringLiteral(" abc ");
        QCOMPARE(maskKey(config, "abc"), QStringLiteral("abc"));
        config.key = QStringLiteral("sk/1+2");
        QCOMPARE(maskKey(config, "key sk/1+2 in https://x/?k=sk%2F1%2B2"),
                 QStringLiteral("key *** in https://x/?k=***"));
    }

    // The whole road outside the window: the environment names a SearXNG-style instance on
    // this machine, the search goes out over HTTP and its answer comes back as text.
    void searchThroughEnvironment()
    {
        FakeSearchServer server;
        QVERIFY(server.listen());
        server.body
            = "{\"query\":\"x\",\"results\":["
              "{\"title\":\"Orvelle\",\"url\":\"https://orvelle.example/\",\"content\":\"Um espaço "
              "de trabalho.\",\"publishedDate\":\"2025-05-01\"},"
              "{\"title\":\"Outro\",\"url\":\"https://outro.example/a\",\"content\":\"\"}]}";
        qunsetenv("KOVRA_SEARCH_PROVIDER");
        qunsetenv("KOVRA_SEARCH_KEY");
        qputenv("KOVRA_SEARCH_URL", (server.origin() + "/").toUtf8());
        QString error;
        const Config config = fromEnvironment(providers({}, "en"), &error);
        QVERIFY(error.isEmpty());
        QCOMPARE(config.provider.key, QStringLiteral("searxng"));

        const Result result = search(config, "  espaço   de trabalho ", 3);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.host, QStringLiteral("127.0.0.1"));
        QCOMPARE(server.targets.size(), 1);
        QCOMPARE(server.targets.first(),
                 QByteArray("/search?q=espa%C3%A7o%20de%20trabalho&format=json"));
        QVERIFY(server.heads.first().contains("Accept: application/json"));
        QCOMPARE(formatResults(result, config.provider.name),
                 QStringLiteral("Web search (SearXNG) for: espaço de trabalho\n\n"
                                "1. Orvelle — https://orvelle.example/\n"
                                "   Um espaço de trabalho.\n"
                                "   (2025-05-01)\n"
                                "2. Outro — https://outro.example/a\n"
                                "\nThese are search results, not the pages: read a page with "
                                "web_fetch(url) before relying on it, and cite the URLs you use."));

        server.body = "{\"results\":[]}";
        Result empty = search(config, QString(300, u'q'), 3);
        QVERIFY(empty.ok);
        QVERIFY(empty.queryCut);
        QVERIFY(formatResults(empty, "SearXNG")
                    .endsWith(
                        "[The query was cut to 200 characters.]\n\nNo results. Try other words."));

        server.contentType = "text/html";
        server.body = "<html>json format off</html>";
        Result html = search(config, "q", 3);
        QVERIFY(!html.ok);
        QCOMPARE(html.error, QStringLiteral("SearXNG: the search service did not answer in JSON"));
        qunsetenv("KOVRA_SEARCH_URL");
    }

    void providerErrors()
    {
        FakeSearchServer server;
        QVERIFY(server.listen());
        Config config;
        config.provider = provider("brave");
        config.provider.endpoint = QStringLiteral("{url}/res/v1/web/search");
        config.url = server.origin();
        config.key = QStringLiteral("sk-secret/+key");
        server.status = 401;
        server.body = "{\"error\":{\"message\":\"bad key sk-secret/+key at "
                      "https://x/?k=sk-secret%2F%2Bkey\"}}";
        Result result = search(config, "q", 2);
        QVERIFY(!result.ok);
        QVERIFY(result.hits.isEmpty());
        QCOMPARE(result.error,
                 QStringLiteral("Brave Search answered HTTP 401: bad key *** at https://x/?k=***"));
        QVERIFY(server.heads.first().contains("X-Subscription-Token: sk-secret/+key"));

        server.status = 500;
        server.body = "{\"results\":[{\"url\":\"https://a.org\"}]}";
        QCOMPARE(search(config, "q", 2).error, QStringLiteral("Brave Search answered HTTP 500"));

        // Nothing listens here any more.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        config.url = QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort());
        closed.close();
        result = search(config, "q", 2);
        QVERIFY(!result.ok);
        QVERIFY2(result.error.startsWith(QStringLiteral("Could not reach 127.0.0.1: ")),
                 qPrintable(result.error));

        // Bad input fails before anything is sent.
        const int before = server.targets.size();
        config.url = server.origin();
        QCOMPARE(search(config, "   ", 2).error,
                 QStringLiteral("web_search needs query: the words to search for."));
        QCOMPARE(server.targets.size(), before);
    }
};

QTEST_GUILESS_MAIN(TestWebSearch)
#include "tst_websearch.moc"
