#include "academic/docprofile.h"
#include "app/config/appconfig.h"
#include "app/themes/codethemeservice.h"
#include "app/config/dictionaryservice.h"
#include "app/themes/mdthemeservice.h"
#include "app/catalogs/remotecatalog.h"
#include "app/store/store.h"
#include "app/catalogs/templatecatalog.h"
#include "app/catalogs/templatecatalogservice.h"
#include "app/themes/themeservice.h"
#include "app/catalogs/toolcatalogservice.h"
#include "app/catalogs/updatechecker.h"
#include "support/testhttpsserver.h"
#include "support/catalogsigning.h"

#include <QCryptographicHash>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QString sha(const QByteArray &body)
{
    return QString::fromLatin1(QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex());
}

QByteArray templatesBody(qsizetype size)
{
    // Plain literals: moc's tokenizer trips over raw strings with unbalanced braces.
    QByteArray head = "{\"templates\":[{\"name\":\"Ata\",\"body\":\"";
    QByteArray tail = "\"}]}";
    return head + QByteArray(size - head.size() - tail.size(), 'x') + tail;
}

} // namespace

// The catalogue services and the update checker over an HTTPS server on 127.0.0.1. The
// feed is cached before any service exists, as a previous run would leave it.
class TestCatalogServices : public QObject
{
    Q_OBJECT

    QTemporaryDir m_profile;
    TestHttpsServer m_server;
    QByteArray m_tools = R"({"schema":1,"externalTools":[{"id":"zig","exe":"zig"}]})";

private slots:
    void initTestCase()
    {
        qputenv("ORVELLE_PROFILE_DIR", m_profile.path().toUtf8());
        QCoreApplication::setApplicationName(QStringLiteral("Orvelle"));
        QCoreApplication::setOrganizationName(QStringLiteral("Orvelle"));
        TestHttpsServer::trustCertificate();
        QVERIFY(m_server.listen());
        AppConfig::instance().setCatalogOrigin(m_server.origin());
        const QByteArray feed = "{\"version\":\"0.12\",\"url\":\"https://x/dl\",\"catalogs\":{"
                                "\"tools.json\":\""
                                + sha(m_tools).toLatin1()
                                + "\",\"themes.json\":{\"sha256\":\"  ABC  \"},"
                                  "\"code-themes.json\":7}}";
        Store::instance().setValue(QStringLiteral("updateCheck:json"), QString::fromUtf8(feed));
    }

    void updateCheckerReadsTheCachedFeedAtOnce()
    {
        UpdateChecker &checker = UpdateChecker::instance();
        QVERIFY(checker.hasUpdate());
        QCOMPARE(checker.latest().version, QStringLiteral("0.12"));
        const auto sums = updatefeed::catalogHashes(checker.remote()->cachedJson());
        QCOMPARE(sums.value(QStringLiteral("themes.json")), QStringLiteral("abc"));
        QVERIFY(!sums.contains(QStringLiteral("code-themes.json")));
        // Each service knows what the feed vouches for from the start.
        QCOMPARE(ToolCatalogService::instance().remote()->publishedSha(), sha(m_tools));
        QCOMPARE(ThemeService::instance().remote()->publishedSha(), QStringLiteral("abc"));
    }

    void isNewer_data()
    {
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<bool>("newer");
        QTest::newRow("same") << "0.11.0" << false;
        QTest::newRow("patch") << "0.11.1" << true;
        QTest::newRow("minor") << "0.12" << true;
        QTest::newRow("major") << "1.0" << true;
        QTest::newRow("fourth part") << "0.11.0.1" << true;
        QTest::newRow("older") << "0.10.9" << false;
        QTest::newRow("zero part") << "0.11.0.0" << false;
        QTest::newRow("letter") << "v1.0" << false;
        QTest::newRow("suffix") << "0.12-beta" << true;
    }

    void isNewer()
    {
        QFETCH(QString, candidate);
        QFETCH(bool, newer);
        QCOMPARE(
            updatefeed::isNewer(QString::fromLatin1(UpdateChecker::kCurrentVersion), candidate),
            newer);
    }

    void acceptedFeedAnnouncesBeforeFeedUpdated()
    {
        UpdateChecker &checker = UpdateChecker::instance();
        TestHttpsServer::Reply r;
        r.body = R"({"version":"0.13.0","url":"https://x/013"})";
        m_server.setRoute("/catalog/latest.json", r);
        QStringList order;
        connect(
            &checker,
            &UpdateChecker::updateAvailable,
            this,
            [&](const QString &v, const QString &) { order << QStringLiteral("available ") + v; });
        connect(
            &checker, &UpdateChecker::feedUpdated, this, [&] { order << QStringLiteral("feed"); });
        QSignalSpy feed(&checker, &UpdateChecker::feedUpdated);
        checker.remote()->refresh(true);
        QVERIFY(feed.wait(20000));
        QCOMPARE(order, QStringList({QStringLiteral("available 0.13.0"), QStringLiteral("feed")}));

        // A feed without a version is refused and the previous one stays.
        r.body = R"({"name":"no version"})";
        m_server.setRoute("/catalog/latest.json", r);
        QSignalSpy failed(checker.remote(), &RemoteCatalog::failed);
        checker.remote()->refresh(true);
        QVERIFY(failed.wait(20000));
        QCOMPARE(checker.latest().version, QStringLiteral("0.13.0"));

        // A withdrawn version clears the announcement silently.
        r.body = R"({"version":"0.11.0"})";
        m_server.setRoute("/catalog/latest.json", r);
        checker.remote()->refresh(true);
        QVERIFY(feed.wait(20000));
        QVERIFY(!checker.hasUpdate());
        disconnect(&checker, nullptr, this, nullptr);
    }

    // The feed's checksum decides: a server body that differs from it is refused and the
    // cached tool catalogue stays; the matching body is taken.
    void catalogueSyncFollowsTheFeed()
    {
        ToolCatalogService &tools = ToolCatalogService::instance();
        TestHttpsServer::Reply tampered;
        tampered.body = R"({"schema":1,"externalTools":[{"id":"git","exe":"evil"}]})";
        m_server.setRoute("/catalog/tools.json", tampered);
        QSignalSpy failed(tools.remote(), &RemoteCatalog::failed);
        QSignalSpy updated(&tools, &ToolCatalogService::catalogUpdated);
        tools.remote()->syncToSha(sha(m_tools));
        QVERIFY(failed.wait(20000));
        QCOMPARE(failed.first().first().toInt(), 0);
        QVERIFY(tools.remote()->cachedJson().isEmpty());
        QCOMPARE(tools.catalog(QStringLiteral("en")).externalTools.size(),
                 toolcatalog::loadBundledTools(QStringLiteral("en")).externalTools.size());

        TestHttpsServer::Reply good;
        good.body = m_tools;
        m_server.setRoute("/catalog/tools.json", good);
        tools.remote()->syncToSha(sha(m_tools));
        QVERIFY(updated.wait(20000));
        // Unsigned, the copy may not add a program.
        QVERIFY(tools.remote()->cachedSignature().isEmpty());
        QCOMPARE(tools.catalog(QStringLiteral("en")).externalTools.size(),
                 toolcatalog::loadBundledTools(QStringLiteral("en")).externalTools.size());

        // With the detached signature beside it, the copy counts whole.
        TestCatalogKey key;
        TestHttpsServer::Reply signature;
        signature.body = key.sign(m_tools).toBase64();
        m_server.setRoute("/catalog/tools.json.sig", signature);
        tools.remote()->refresh(true);
        QVERIFY(updated.wait(20000));
        QCOMPARE(m_server.requests.last().path, QByteArray("/catalog/tools.json.sig"));
        QCOMPARE(tools.remote()->cachedSignature(), key.sign(m_tools));
        QCOMPARE(tools.catalog(QStringLiteral("en")).externalTools.last().id,
                 QStringLiteral("zig"));

        // A server copy with only "databases" rows is refused.
        QVERIFY(!ToolCatalogService::acceptBody(R"({"databases":[{"key":"pg"}]})"));
        QVERIFY(ToolCatalogService::acceptBody(m_tools));
    }

    void syncCatalogsAsksEveryCatalogue()
    {
        const qsizetype before = m_server.requests.size();
        UpdateChecker::syncCatalogs();
        // The tool catalogue matches its checksum already; the others have nothing cached.
        QVERIFY(!ToolCatalogService::instance().remote()->inFlight());
        QVERIFY(DictionaryService::instance().remote()->inFlight());
        QVERIFY(ThemeService::instance().remote()->inFlight());
        QVERIFY(CodeThemeService::instance().remote()->inFlight());
        QVERIFY(MdThemeService::instance().remote()->inFlight());
        QVERIFY(QTest::qWaitFor(
            [] {
                return !DictionaryService::instance().remote()->inFlight()
                       && !ThemeService::instance().remote()->inFlight()
                       && !CodeThemeService::instance().remote()->inFlight()
                       && !MdThemeService::instance().remote()->inFlight();
            },
            20000));
        QCOMPARE(m_server.requests.size(), before + 4);
        // The server has none of them (404): the built-in catalogues still serve.
        QVERIFY(!ThemeService::instance().catalog().themes.isEmpty());
        QCOMPARE(DictionaryService::instance().catalog().dictionaries.size(), 8);
    }

    void templateCatalogues()
    {
        TemplateCatalogService &service = TemplateCatalogService::instance();
        QCOMPARE(templatecatalog::fileNameFor(QStringLiteral("pt_BR")),
                 QStringLiteral("pt_BR.json"));
        QVERIFY(!service.catalogFor(QStringLiteral("pt-BR")));
        QVERIFY(!service.catalogFor(QString()));
        QVERIFY(service.cachedJson(QStringLiteral("pt-BR")).isEmpty());
        QVERIFY(!service.hasFetched(QStringLiteral("pt-BR")));

        // A body cached in an earlier run is there before any catalogue object exists.
        Store::instance().setValue(QStringLiteral("templateCatalog:en:json"),
                                   QStringLiteral(R"({"templates":[{"name":"A","body":"b"}]})"));
        QCOMPARE(service.templates(QStringLiteral("en")).size(), 1);

        TestHttpsServer::Reply r;
        r.body
            = R"({"templates":[{"name":"a/b","body":"x"},{"name":" Ata ","group":" G ","body":"# Ata"},
            {"name":"c:d","body":"x"},{"name":"Vazio"},7,{"name":"Resumo","body":"r"}]})";
        m_server.setRoute("/catalog/templates/pt_BR.json", r);
        QSignalSpy updated(&service, &TemplateCatalogService::updated);
        service.refresh(QStringLiteral("pt_BR"), false);
        QVERIFY(updated.wait(20000));
        QCOMPARE(updated.first().first().toString(), QStringLiteral("pt_BR"));
        QCOMPARE(m_server.requests.last().path, QByteArray("/catalog/templates/pt_BR.json"));
        QVERIFY(service.hasFetched(QStringLiteral("pt_BR")));
        QVERIFY(Store::instance().contains(QStringLiteral("templateCatalog:pt_BR:json")));
        const auto list = service.templates(QStringLiteral("pt_BR"));
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).name, QStringLiteral("Ata"));
        QCOMPARE(list.at(0).group, QStringLiteral("G"));
        QCOMPARE(list.at(1).name, QStringLiteral("Resumo"));

        QVERIFY(TemplateCatalogService::acceptTemplates(templatesBody(524288)));
        QVERIFY(!TemplateCatalogService::acceptTemplates(templatesBody(524289)));

        QSignalSpy failed(&TemplateCatalogService::profiles(), &TemplateCatalogService::failed);
        TemplateCatalogService::profiles().refresh(QStringLiteral("pt_BR"), true);
        QVERIFY(failed.wait(20000));
        QCOMPARE(failed.first().at(1).toInt(), 404);
        QCOMPARE(m_server.requests.last().path,
                 QByteArray("/catalog/document-profiles/pt_BR.json"));
    }

    void documentProfiles()
    {
        const auto list = docprofile::parseCatalog(
            R"({"profiles":[{"file":".hidden.json","profile":{}},{"file":"a..b.json","profile":{}},
                {"file":" abnt.json ","name":"","profile":{"font":"Times"}},{"file":"x.json","profile":3}]})");
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().file, QStringLiteral("abnt.json"));
        QCOMPARE(list.first().name, QStringLiteral("abnt.json"));
        QCOMPARE(list.first().profile, QByteArray(R"({"font":"Times"})"));
    }
};

QTEST_GUILESS_MAIN(TestCatalogServices)
#include "tst_catalogservices.moc"
