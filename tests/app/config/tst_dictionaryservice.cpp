#include "app/config/appconfig.h"
#include "app/store/apppaths.h"
#include "app/config/dictionaryservice.h"
#include "app/catalogs/remotecatalog.h"
#include "app/store/store.h"
#include "app/files/ziparchive.h"
#include "support/testhttpsserver.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

// Downloads over an HTTPS server on 127.0.0.1 into a temporary profile; TMPDIR points at a
// folder of the test so that left-over package files would show.
class TestDictionaryService : public QObject
{
    Q_OBJECT

    QTemporaryDir m_profile;
    QTemporaryDir m_tmp;
    QTemporaryDir m_work;
    TestHttpsServer m_server;

    QByteArray zip(const QList<QPair<QString, QByteArray>> &members)
    {
        static int n = 0;
        const QString path = m_work.filePath(QStringLiteral("p%1.zip").arg(++n));
        ZipArchive z;
        if (!z.open(path))
            return {};
        for (const auto &m : members)
            z.putMember(m.first, m.second);
        if (!z.save())
            return {};
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    void serve(const QByteArray &path, const QByteArray &body, bool hang = false)
    {
        TestHttpsServer::Reply r;
        r.body = body;
        r.hang = hang;
        m_server.setRoute(path, r);
    }

    QStringList leftovers() const
    {
        return QDir(m_tmp.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    }

private slots:
    void initTestCase()
    {
        qputenv("ORVELLE_PROFILE_DIR", m_profile.path().toUtf8());
        qputenv("TMPDIR", m_tmp.path().toUtf8());
        QCoreApplication::setApplicationName(QStringLiteral("Orvelle"));
        QCoreApplication::setOrganizationName(QStringLiteral("Orvelle"));
        TestHttpsServer::trustCertificate();
        QVERIFY(m_server.listen());
        AppConfig::instance().setCatalogOrigin(m_server.origin());
        QCOMPARE(DictionaryService::instance().installDir(),
                 apppaths::profileDir() + QStringLiteral("/dictionaries"));
    }

    void packageInstallsFromASubFolder()
    {
        DictionaryService &s = DictionaryService::instance();
        serve("/catalog/dictionaries/es_ES.zip",
              zip({{QStringLiteral("dict/es_ES.aff"), "SET UTF-8\n"},
                   {QStringLiteral("dict/es_ES.dic"), "1\nhola\n"},
                   {QStringLiteral("README"), "x"}}));
        QSignalSpy finished(&s, &DictionaryService::downloadFinished);
        QSignalSpy changed(&s, &DictionaryService::installedChanged);
        s.download(QStringLiteral("es_ES"));
        QVERIFY(s.isDownloading(QStringLiteral("es_ES")));
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.first().at(1).toBool(), true);
        QCOMPARE(finished.first().at(2).toString(), QString());
        QCOMPARE(changed.size(), 1);
        QFile dic(s.installDir() + QStringLiteral("/es_ES.dic"));
        QVERIFY(dic.open(QIODevice::ReadOnly));
        QCOMPARE(dic.readAll(), QByteArray("1\nhola\n"));
        QVERIFY(s.installedLanguages().contains(QStringLiteral("es_ES")));
        QVERIFY(leftovers().isEmpty());

        QVERIFY(s.remove(QStringLiteral("es_ES")));
        QCOMPARE(changed.size(), 2);
        QVERIFY(!s.installedLanguages().contains(QStringLiteral("es_ES")));
        QVERIFY(!s.remove(QStringLiteral("es_ES")));
        QVERIFY(!s.remove(QStringLiteral("../dictionaries/es_ES")));
    }

    void nothingToDownload()
    {
        DictionaryService &s = DictionaryService::instance();
        QSignalSpy finished(&s, &DictionaryService::downloadFinished);
        s.download(QStringLiteral("pt_BR"));
        s.download(QStringLiteral("xx_YY"));
        QCOMPARE(finished.size(), 2);
        for (const auto &args : finished) {
            QCOMPARE(args.at(1).toBool(), false);
            QCOMPARE(args.at(2).toString(), QStringLiteral("Idioma sem download disponível."));
        }
    }

    void failedDownloads_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("error");
        QTest::newRow("not a zip") << "fr_FR"
                                   << "O arquivo baixado não é um .zip válido.";
        QTest::newRow("missing aff")
            << "de_DE"
            << "O pacote baixado não traz os arquivos do dicionário (de_DE.aff, de_DE.dic).";
        QTest::newRow("too large") << "it_IT"
                                   << "O arquivo baixado passa do tamanho permitido.";
        QTest::newRow("http error") << "ru_RU"
                                    << "Falha no download: HTTP 404";
        QTest::newRow("slow") << "ko_KR"
                              << "O download demorou demais e foi interrompido.";
    }

    void failedDownloads()
    {
        QFETCH(QString, code);
        QFETCH(QString, error);
        serve("/catalog/dictionaries/fr_FR.zip", "<html>not a zip</html>");
        // Letter case counts: "de_de.aff" is not the affix file of de_DE.
        serve("/catalog/dictionaries/de_DE.zip",
              zip({{QStringLiteral("de_DE.dic"), "1\nx\n"}, {QStringLiteral("de_de.aff"), "x"}}));
        serve("/catalog/dictionaries/it_IT.zip",
              QByteArray(DictionaryService::kMaxPackageBytes + 1, 'z'));
        serve("/catalog/dictionaries/ko_KR.zip", {}, true);

        DictionaryService &s = DictionaryService::instance();
        // Only the slow row waits out its timeout; the others get room on a busy machine.
        s.setDownloadTimeoutMs(code == QLatin1String("ko_KR") ? 1000 : 15000);
        QSignalSpy finished(&s, &DictionaryService::downloadFinished);
        QSignalSpy changed(&s, &DictionaryService::installedChanged);
        s.download(code);
        s.download(code); // ignored while the first runs
        QVERIFY(finished.wait(20000));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(0).toString(), code);
        QCOMPARE(finished.first().at(1).toBool(), false);
        QCOMPARE(finished.first().at(2).toString(), error);
        QCOMPARE(changed.size(), 0);
        QVERIFY(!s.isDownloading(code));
        QVERIFY(!QFile::exists(s.installDir() + QLatin1Char('/') + code + QStringLiteral(".dic")));
        QVERIFY2(leftovers().isEmpty(), qPrintable(leftovers().join(QLatin1Char(' '))));
        s.setDownloadTimeoutMs(120000);
    }

    void manifestMergesTheServerCopy()
    {
        // Written with single quotes: moc cannot follow raw strings.
        const QString body = QStringLiteral(
            "{'schema':1,'updatedAt':'2027-01-01','dictionaries':["
            "{'code':'fr_FR','name':'Français','url':'https://mirror.example/fr.zip'},"
            "{'code':'nl_NL','name':'Nederlands','url':'/catalog/dictionaries/nl_NL.zip'},"
            "{'code':'n l','name':'space'},{'code':'x','name':'short'}]}");
        Store::instance().setValue(QStringLiteral("dictCatalog:json"),
                                   QString(body).replace(QLatin1Char('\''), QLatin1Char('"')));
        const dictionarycatalog::Catalog m = DictionaryService::instance().catalog();
        QCOMPARE(m.updatedAt, QStringLiteral("2027-01-01"));
        QCOMPARE(m.dictionaries.size(), 9);
        QCOMPARE(m.dictionaries.at(3).code, QStringLiteral("fr_FR"));
        QCOMPARE(m.dictionaries.at(3).url, QStringLiteral("https://mirror.example/fr.zip"));
        QCOMPARE(m.dictionaries.last().code, QStringLiteral("nl_NL"));
        QVERIFY(!m.find(QStringLiteral("x")));
        Store::instance().setValue(QStringLiteral("dictCatalog:json"), QString());
    }

    void installedAndBuiltIn()
    {
        DictionaryService &s = DictionaryService::instance();
        QDir().mkpath(s.installDir());
        QFile lone(s.installDir() + QStringLiteral("/sv_SE.dic"));
        QVERIFY(lone.open(QIODevice::WriteOnly));
        lone.close();
        QVERIFY(!s.installedLanguages().contains(QStringLiteral("sv_SE")));
        QVERIFY(!s.isBuiltIn(QStringLiteral("sv_SE")));
        // Debian's dictionaries in the system folder count as installed, once each.
        if (QFile::exists(QStringLiteral("/usr/share/hunspell/pt_BR.dic")))
            QVERIFY(s.installedLanguages().contains(QStringLiteral("pt_BR")));
    }
};

QTEST_GUILESS_MAIN(TestDictionaryService)
#include "tst_dictionaryservice.moc"
