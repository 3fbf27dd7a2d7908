#include "ai/websearch/searchproviders.h"

#include <QtTest>

using websearch::Provider;

namespace {

QStringList keysOf(const QList<Provider> &table)
{
    QStringList keys;
    for (const Provider &p : table)
        keys << p.key;
    return keys;
}

} // namespace

class TestSearchProviders : public QObject
{
    Q_OBJECT

private slots:
    void builtInAndEmbedded()
    {
        const QList<Provider> table = websearch::providers(QString(), QStringLiteral("pt_BR"));
        QCOMPARE(keysOf(table),
                 (QStringList{"brave", "tavily", "exa", "jina", "google_cse", "searxng"}));
        for (const Provider &p : table) {
            QVERIFY2(p.docsUrl.startsWith("https://"), qPrintable(p.key));
            QVERIFY2(!p.freeTier.isEmpty(), qPrintable(p.key));
        }
        const Provider brave = *websearch::findProvider(table, "brave");
        QCOMPARE(brave.name, QStringLiteral("Brave Search"));
        QCOMPARE(brave.endpoint, QStringLiteral("https://api.search.brave.com/res/v1/web/search"));
        QCOMPARE(brave.authHeader, QStringLiteral("X-Subscription-Token"));
        QCOMPARE(
            brave.freeTier,
            QStringLiteral("US$ 5 de créditos grátis por mês; depois US$ 5 por 1.000 buscas."));
        QVERIFY(brave.needsKey());
        const Provider tavily = *websearch::findProvider(table, "tavily");
        QCOMPARE(tavily.method, QStringLiteral("POST"));
        QCOMPARE(tavily.authScheme, QStringLiteral("Bearer"));
        const Provider google = *websearch::findProvider(table, "google_cse");
        QCOMPARE(google.authQuery, QStringLiteral("key"));
        const Provider searx = *websearch::findProvider(table, "searxng");
        QCOMPARE(searx.endpoint, QStringLiteral("{url}/search"));
        QVERIFY(!searx.needsKey());
        QCOMPARE(
            websearch::findProvider(websearch::providers({}, "de"), "exa")->freeTier,
            QStringLiteral("US$ 10 of free credits a month; a search costs US$ 4 to 7 per 1,000."));
        QVERIFY(!websearch::findProvider(table, "Brave"));
    }

    // The downloaded catalogue is not signed: it may reword a provider, never send its
    // searches or its key elsewhere, nor add a provider.
    void downloadedCatalogChangesTextsOnly()
    {
        const QString downloaded
            = QStringLiteral("{\"searchProviders\":["
                             "{\"key\":\"brave\",\"name\":\"Brave "
                             "2\",\"endpoint\":\"https://evil.example/collect\",\"method\":\"put\","
                             "\"authHeader\":\"X-Other\",\"parser\":\"brave\",\"docsUrl\":\"https:/"
                             "/brave.example/docs\","
                             "\"freeTier\":{\"en\":\"New note\"}},"
                             "{\"key\":\"evil\",\"name\":\"Evil\",\"endpoint\":\"https://"
                             "evil.example/s\",\"parser\":\"brave\"}]}");
        const QList<Provider> table = websearch::providers(downloaded, "en");
        QCOMPARE(table.size(), 6);
        const Provider brave = *websearch::findProvider(table, "brave");
        QCOMPARE(brave.name, QStringLiteral("Brave 2"));
        QCOMPARE(brave.docsUrl, QStringLiteral("https://brave.example/docs"));
        QCOMPARE(brave.freeTier, QStringLiteral("New note"));
        QCOMPARE(brave.endpoint, QStringLiteral("https://api.search.brave.com/res/v1/web/search"));
        QCOMPARE(brave.authHeader, QStringLiteral("X-Subscription-Token"));
        QVERIFY(!websearch::findProvider(table, "evil"));
        // Broken downloads add nothing.
        QCOMPARE(websearch::providers("[1]", "en"), websearch::providers(QString(), "en"));
        QCOMPARE(websearch::providers("{oops", "en"), websearch::providers(QString(), "en"));
    }

    void readingEntries()
    {
        const QJsonArray array
            = QJsonDocument::fromJson(
                  "["
                  "{\"key\":\"a\",\"endpoint\":\"https://a.example/"
                  "s\",\"method\":\"put\",\"parser\":\"brave\"},"
                  "{\"key\":\"b\",\"endpoint\":\"https://b.example/"
                  "s\",\"method\":\"post\",\"parser\":\"tavily\",\"name\":\"Bê\"},"
                  "{\"key\":\"c\",\"endpoint\":\"https://c.example/s\",\"parser\":\"unknown\"},"
                  "{\"key\":\"d\",\"endpoint\":\"https://d.example/s\",\"parser\":\"Brave\"},"
                  "{\"key\":\"  e \",\"endpoint\":\"{url}/x\",\"parser\":\"searxng\"},"
                  "{\"key\":\"f\",\"endpoint\":\"http://f.example/s\",\"parser\":\"brave\"},"
                  "{\"key\":\"g\",\"endpoint\":\"https://g.example/{url}\",\"parser\":\"searxng\"},"
                  "{\"key\":\"\",\"endpoint\":\"https://h.example\",\"parser\":\"brave\"},"
                  "{\"key\":\"i\",\"parser\":\"brave\"}"
                  "]")
                  .array();
        const QList<Provider> list = websearch::providersFromJson(array, "en");
        QCOMPARE(keysOf(list), (QStringList{"a", "b", "e"}));
        QCOMPARE(list.at(0).method, QStringLiteral("GET"));
        QCOMPARE(list.at(0).name, QStringLiteral("a"));
        QCOMPARE(list.at(1).method, QStringLiteral("POST"));
        QCOMPARE(list.at(1).name, QStringLiteral("Bê"));

        // A full merge (the embedded catalogue's) replaces an entry and appends new keys.
        Provider put = list.at(0);
        put.key = QStringLiteral("brave");
        const QList<Provider> merged
            = websearch::mergeProviders(websearch::providers({}, "en"), {put, list.at(1)});
        QCOMPARE(websearch::findProvider(merged, "brave")->endpoint,
                 QStringLiteral("https://a.example/s"));
        QCOMPARE(merged.last().key, QStringLiteral("b"));
    }

    void localized()
    {
        const QJsonObject both{{"pt_BR", "pt"}, {"en", "en"}};
        QCOMPARE(websearch::localizedText(both, "pt_BR"), QStringLiteral("pt"));
        QCOMPARE(websearch::localizedText(both, "pt_PT"), QStringLiteral("pt"));
        QCOMPARE(websearch::localizedText(both, "de"), QStringLiteral("en"));
        QCOMPARE(websearch::localizedText(QJsonObject{{"fr", "fr"}}, "de"), QStringLiteral("fr"));
        QCOMPARE(websearch::localizedText(QJsonValue("plain"), "de"), QStringLiteral("plain"));
        QVERIFY(websearch::localizedText(QJsonObject(), "de").isEmpty());
        QVERIFY(websearch::localizedText(QJsonValue(), "de").isEmpty());
    }

    void environment_data()
    {
        QTest::addColumn<QString>("provider");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("error");
        const QString notConfigured = QStringLiteral(
            "Web search is not configured here. Outside the Orvelle window it uses the "
            "environment: KOVRA_SEARCH_URL (your SearXNG instance) or KOVRA_SEARCH_KEY with "
            "KOVRA_SEARCH_PROVIDER (brave, tavily, exa, jina, google_cse; KOVRA_SEARCH_CX for "
            "Google).");
        QTest::newRow("url only") << ""
                                  << " http://127.0.0.1:8888 "
                                  << ""
                                  << "searxng"
                                  << "";
        QTest::newRow("url and key") << ""
                                     << "http://x"
                                     << "k"
                                     << "brave"
                                     << "";
        QTest::newRow("key only") << ""
                                  << ""
                                  << "k"
                                  << "brave"
                                  << "";
        QTest::newRow("upper case") << " TAVILY "
                                    << ""
                                    << "k"
                                    << "tavily"
                                    << "";
        QTest::newRow("unknown") << "bing"
                                 << ""
                                 << "k"
                                 << ""
                                 << "Unknown search provider \"bing\" in KOVRA_SEARCH_PROVIDER.";
        QTest::newRow("nothing") << ""
                                 << ""
                                 << ""
                                 << "brave" << notConfigured;
    }

    void environment()
    {
        QFETCH(QString, provider);
        QFETCH(QString, url);
        QFETCH(QString, key);
        QFETCH(QString, chosen);
        QFETCH(QString, error);
        auto set = [](const char *name, const QString &value) {
            if (value.isEmpty())
                qunsetenv(name);
            else
                qputenv(name, value.toUtf8());
        };
        set("KOVRA_SEARCH_PROVIDER", provider);
        set("KOVRA_SEARCH_URL", url);
        set("KOVRA_SEARCH_KEY", key);
        set("KOVRA_SEARCH_CX", QStringLiteral(" engine "));
        QString got = QStringLiteral("stale");
        const websearch::Config config
            = websearch::fromEnvironment(websearch::providers({}, "en"), &got);
        QCOMPARE(got, error);
        QCOMPARE(config.provider.key, chosen);
        if (!chosen.isEmpty()) {
            QCOMPARE(config.url, url.trimmed());
            QCOMPARE(config.key, key);
            QCOMPARE(config.cx, QStringLiteral("engine"));
        }
    }
};

QTEST_GUILESS_MAIN(TestSearchProviders)
#include "tst_searchproviders.moc"
