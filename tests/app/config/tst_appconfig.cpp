#include "app/config/appconfig.h"
#include "app/config/configmigrations.h"
#include "app/store/store.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

int g_connection = 0;

struct Fixture
{
    QTemporaryDir dir;
    std::unique_ptr<Store> store;

    Fixture() { reopen(); }
    void reopen()
    {
        store.reset();
        store = std::make_unique<Store>(dir.filePath(QStringLiteral("orvelle.db")),
                                        QStringLiteral("cfg-test-%1").arg(++g_connection));
    }
    QString legacyPath() const { return dir.filePath(QStringLiteral("config.json")); }
    void putDocument(const QByteArray &json)
    {
        store->setValue(QStringLiteral("appConfig"), QString::fromUtf8(json));
    }
    QJsonObject storedDocument() const
    {
        return QJsonDocument::fromJson(
                   store->value(QStringLiteral("appConfig")).toString().toUtf8())
            .object();
    }
};

} // namespace

class TestAppConfig : public QObject
{
    Q_OBJECT

private slots:
    void freshProfileHasDefaultsAndWritesNothing()
    {
        Fixture f;
        AppConfig cfg(*f.store, f.legacyPath());
        QCOMPARE(cfg.autosaveSeconds, 30);
        QCOMPARE(cfg.themeKey, QStringLiteral("light"));
        QCOMPARE(cfg.themeAccent, QColor(QStringLiteral("#0969da")));
        QCOMPARE(cfg.spellLanguages, QStringList{QStringLiteral("pt_BR")});
        QVERIFY(cfg.apiProviders.isEmpty());
        QVERIFY(!cfg.terminalShells.isEmpty());
        QCOMPARE(cfg.aiClis.first().id, QStringLiteral("claude"));
        QCOMPARE(cfg.aiClis.first().resumeCommand, QStringLiteral("claude --continue"));
        QVERIFY(!f.store->contains(QStringLiteral("appConfig")));
    }

    void clampedValues_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("stored");
        QTest::addColumn<QJsonValue>("expected");
        QTest::newRow("autosave 2") << "autosaveSeconds" << QJsonValue(2) << QJsonValue(5);
        QTest::newRow("tab release 0") << "tabReleaseMinutes" << QJsonValue(0) << QJsonValue(1);
        QTest::newRow("view 7") << "markdownDefaultView" << QJsonValue(7) << QJsonValue(3);
        QTest::newRow("indent 40") << "indentWidth" << QJsonValue(40) << QJsonValue(16);
        QTest::newRow("indent 0") << "indentWidth" << QJsonValue(0) << QJsonValue(1);
        QTest::newRow("icon 8") << "chromeIconSize" << QJsonValue(8) << QJsonValue(16);
        QTest::newRow("icon 48") << "chromeIconSize" << QJsonValue(48) << QJsonValue(32);
        QTest::newRow("page 0") << "sqlResultPageSize" << QJsonValue(0) << QJsonValue(1000);
        QTest::newRow("goal -5") << "dailyWordGoal" << QJsonValue(-5) << QJsonValue(0);
        QTest::newRow("fraction kept default") << "indentWidth" << QJsonValue(2.5) << QJsonValue(4);
        QTest::newRow("text for bool")
            << "minimap" << QJsonValue(QStringLiteral("true")) << QJsonValue(false);
        QTest::newRow("side with capital")
            << "chromeToolbarSide" << QJsonValue(QStringLiteral("Right"))
            << QJsonValue(QStringLiteral("left"));
        QTest::newRow("empty theme")
            << "themeKey" << QJsonValue(QString()) << QJsonValue(QStringLiteral("light"));
        QTest::newRow("bad accent") << "themeAccent" << QJsonValue(QStringLiteral("nocolour"))
                                    << QJsonValue(QStringLiteral("#0969da"));
    }
    void clampedValues()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, stored);
        QFETCH(QJsonValue, expected);
        Fixture f;
        f.putDocument(QJsonDocument(QJsonObject{{key, stored}}).toJson());
        AppConfig cfg(*f.store, f.legacyPath());
        cfg.setMinimap(!cfg.minimap); // force a save
        cfg.setMinimap(!cfg.minimap);
        QCOMPARE(f.storedDocument().value(key), expected);
    }

    void legacyThemeAndAcademicKeys()
    {
        Fixture f;
        f.putDocument("{\"themeMode\":4,\"featureAcademic\":true,\"featureCrossRefs\":false}");
        AppConfig cfg(*f.store, f.legacyPath());
        QCOMPARE(cfg.themeKey, QStringLiteral("dracula"));
        QVERIFY(cfg.featureCitations);
        QVERIFY(!cfg.featureCrossRefs);
        cfg.save();
        const QJsonObject doc = f.storedDocument();
        QVERIFY(!doc.contains(QLatin1String("themeMode")));
        QVERIFY(!doc.contains(QLatin1String("featureAcademic")));
        QCOMPARE(doc.value(QLatin1String("themeKey")).toString(), QStringLiteral("dracula"));

        Fixture g;
        g.putDocument("{\"themeMode\":9}");
        QCOMPARE(AppConfig(*g.store, g.legacyPath()).themeKey, QStringLiteral("light"));
    }

    void unknownKeysSurviveSaves()
    {
        Fixture f;
        f.putDocument(
            "{\"futureKey\":{\"a\":1},"
            "\"aiClis\":[{\"id\":\"Claude\",\"exe\":\"claude\",\"command\":\"claude\",\"extra\":"
            "\"x\"},"
            "{\"id\":\"old\",\"exe\":\"o\",\"command\":\"o\",\"extra\":\"gone\"}],"
            "\"apiProviders\":[{\"id\":\"p1\",\"baseUrl\":\"https://h/"
            "v1\",\"keyEnc\":\"sealed\",\"mine\":7}],"
            "\"webSearch\":{\"enabled\":true,\"provider\":\"brave\",\"custom\":\"kept\"}}");
        AppConfig cfg(*f.store, f.legacyPath());
        // The entry whose identity changed loses its extra field; a change of letter case
        // keeps it.
        cfg.aiClis[0].id = QStringLiteral("claude");
        cfg.aiClis[1].id = QStringLiteral("renamed");
        cfg.setTerminalsAndAiClis(cfg.terminalShells, cfg.aiClis);
        const QJsonObject doc = f.storedDocument();
        QCOMPARE(doc.value(QLatin1String("futureKey")).toObject().value(QLatin1String("a")).toInt(),
                 1);
        const QJsonArray clis = doc.value(QLatin1String("aiClis")).toArray();
        QCOMPARE(clis.at(0).toObject().value(QLatin1String("extra")).toString(),
                 QStringLiteral("x"));
        QVERIFY(!clis.at(1).toObject().contains(QLatin1String("extra")));
        const QJsonObject provider
            = doc.value(QLatin1String("apiProviders")).toArray().at(0).toObject();
        QCOMPARE(provider.value(QLatin1String("mine")).toInt(), 7);
        QCOMPARE(provider.value(QLatin1String("keyEnc")).toString(), QStringLiteral("sealed"));
        const QJsonObject ws = doc.value(QLatin1String("webSearch")).toObject();
        QCOMPARE(ws.value(QLatin1String("custom")).toString(), QStringLiteral("kept"));
        QCOMPARE(ws.value(QLatin1String("provider")).toString(), QStringLiteral("brave"));

        // A second save from the same load still carries them.
        cfg.setMinimap(!cfg.minimap);
        QVERIFY(f.storedDocument().contains(QLatin1String("futureKey")));
    }

    void listReadRules()
    {
        Fixture f;
        f.putDocument("{"
                      "\"terminalShells\":[{\"label\":\"X\",\"command\":\"\"}],"
                      "\"aiClis\":[{\"exe\":\"tool\",\"command\":\"tool\"},{\"id\":\"claude\","
                      "\"exe\":\"claude\",\"command\":\"claude\"},"
                      "{\"id\":\"Claude\",\"exe\":\"claude\",\"command\":\"claude\"}],"
                      "\"apiProviders\":[{\"id\":\"a\",\"baseUrl\":\"u\",\"model\":\"m\","
                      "\"models\":[\"m\",\" n \",\"n\",\"\"],\"reasoning\":\"max\"},"
                      "{\"name\":\"dropped\"}],"
                      "\"interpreters\":[{\"suffix\":\"PY\",\"command\":\"py3 {arquivo}\"}],"
                      "\"snippets\":[{\"prefix\":\"x\",\"body\":\"b\",\"languages\":[\"  \"]}],"
                      "\"spellLanguages\":[],"
                      "\"externalToolPaths\":{\"pandoc\":\"  \",\"git\":\" /usr/bin/git \"}}");
        AppConfig cfg(*f.store, f.legacyPath());
        QCOMPARE(cfg.terminalShells, AppConfig::defaultTerminalShells());
        QCOMPARE(cfg.aiClis.at(0).id, QStringLiteral("tool"));
        QCOMPARE(cfg.aiClis.at(0).label, QStringLiteral("tool"));
        QVERIFY(cfg.aiClis.at(0).stripAnsi);
        QVERIFY(cfg.aiClis.at(0).oneShot.isEmpty());
        QCOMPARE(cfg.aiClis.at(1).oneShot, QStringLiteral("claude -p"));
        QVERIFY(cfg.aiClis.at(2).oneShot.isEmpty());
        QCOMPARE(cfg.apiProviders.size(), 1);
        QCOMPARE(cfg.apiProviders.at(0).model, QStringLiteral("m"));
        QCOMPARE(cfg.apiProviders.at(0).models, (QStringList{"m", "n"}));
        QVERIFY(cfg.apiProviders.at(0).reasoning.isEmpty());
        QCOMPARE(cfg.interpreters.first().suffix, QStringLiteral("py"));
        QCOMPARE(std::count_if(cfg.interpreters.begin(),
                               cfg.interpreters.end(),
                               [](const scriptrun::Runner &r) { return r.suffix == "py"; }),
                 1);
        QVERIFY(cfg.interpreters.size() > 1);
        QVERIFY(cfg.snippets.at(0).languages.isEmpty());
        QCOMPARE(cfg.spellLanguages, QStringList{QStringLiteral("pt_BR")});
        QCOMPARE(cfg.externalToolPaths.size(), 1);
        QCOMPARE(cfg.externalToolPaths.value(QStringLiteral("git")),
                 QStringLiteral("/usr/bin/git"));

        cfg.save();
        const QJsonObject doc = f.storedDocument();
        const QJsonObject p = doc.value(QLatin1String("apiProviders")).toArray().at(0).toObject();
        QCOMPARE(p.value(QLatin1String("models")).toArray(), QJsonArray({"m", "n"}));
        QVERIFY(!p.contains(QLatin1String("reasoning")));
        QCOMPARE(doc.value(QLatin1String("snippetSeed")).toInt(), 2);
        QVERIFY(!doc.value(QLatin1String("snippets"))
                     .toArray()
                     .at(0)
                     .toObject()
                     .contains(QLatin1String("languages")));
    }

    void legacyFileImport()
    {
        Fixture f;
        QFile legacy(f.legacyPath());
        QVERIFY(legacy.open(QIODevice::WriteOnly));
        legacy.write("{\"autosaveSeconds\":60,\"extra\":1}");
        legacy.close();
        AppConfig cfg(*f.store, f.legacyPath());
        QCOMPARE(cfg.autosaveSeconds, 60);
        QVERIFY(!QFile::exists(f.legacyPath()));
        QCOMPARE(f.storedDocument().value(QLatin1String("extra")).toInt(), 1);
    }

    void invalidLegacyFileIsKept()
    {
        Fixture f;
        QFile legacy(f.legacyPath());
        QVERIFY(legacy.open(QIODevice::WriteOnly));
        legacy.write("not json");
        legacy.close();
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("config.json legado invalido")));
        AppConfig cfg(*f.store, f.legacyPath());
        QVERIFY(QFile::exists(f.legacyPath()));
        QCOMPARE(cfg.autosaveSeconds, 30);
        QVERIFY(!f.store->contains(QStringLiteral("appConfig")));
    }

    void storedValueWinsOverLegacyFile()
    {
        Fixture f;
        f.putDocument("{\"autosaveSeconds\":45}");
        QFile legacy(f.legacyPath());
        QVERIFY(legacy.open(QIODevice::WriteOnly));
        legacy.write("{\"autosaveSeconds\":60}");
        legacy.close();
        AppConfig cfg(*f.store, f.legacyPath());
        QCOMPARE(cfg.autosaveSeconds, 45);
        QVERIFY(QFile::exists(f.legacyPath()));
    }

    void batchesSaveAndSignalOnce()
    {
        Fixture f;
        AppConfig cfg(*f.store, f.legacyPath());
        QSignalSpy spy(&cfg, &AppConfig::changed);
        int savesSeen = 0;
        connect(&cfg, &AppConfig::changed, this, [&] {
            savesSeen = f.store->contains(QStringLiteral("appConfig")) ? 1 : 0;
        });
        cfg.beginUpdate();
        cfg.beginUpdate();
        cfg.setMinimap(true);
        cfg.setLineNumbers(false);
        cfg.endUpdate();
        QCOMPARE(spy.count(), 0);
        QVERIFY(!f.store->contains(QStringLiteral("appConfig")));
        cfg.endUpdate();
        QCOMPARE(spy.count(), 1);
        QCOMPARE(savesSeen, 1); // saved before the signal

        cfg.beginUpdate();
        cfg.setMinimap(true);
        cfg.endUpdate();
        QCOMPARE(spy.count(), 1);
        cfg.endUpdate(); // unmatched: nothing
        QCOMPARE(cfg.batchDepth, 0);

        cfg.setApiProviders(cfg.apiProviders);
        QCOMPARE(spy.count(), 2);
        cfg.setGeneral(cfg.tabReleaseMinutes,
                       cfg.autosaveSeconds,
                       cfg.autosaveEnabled,
                       cfg.tabReleaseEnabled,
                       unsigned(cfg.markdownDefaultView));
        QCOMPARE(spy.count(), 2);
    }

    void setterRules()
    {
        Fixture f;
        AppConfig cfg(*f.store, f.legacyPath());
        cfg.setAiAgentDoneIdleSecs(1);
        QCOMPARE(cfg.aiAgentDoneIdleSecs, 2);
        cfg.setAiAgentDoneIdleSecs(500);
        QCOMPARE(cfg.aiAgentDoneIdleSecs, 120);
        cfg.setAiHibernateMinutes(-5);
        QCOMPARE(cfg.aiHibernateMinutes, 0);
        cfg.setAiHibernateMinutes(5000);
        QCOMPARE(cfg.aiHibernateMinutes, 1440);
        cfg.setSqlResults(0, true);
        QCOMPARE(cfg.sqlResultPageSize, 1000);
        cfg.setSpelling(true, {});
        QCOMPARE(cfg.spellLanguages, QStringList{QStringLiteral("pt_BR")});
        cfg.setWindowTitleFormat(QStringLiteral("  [ {espaço} ] {arquivo} —  "));
        QVERIFY(cfg.windowTitleFormat.isEmpty());
        cfg.setTheme(QString(), QColor());
        QCOMPARE(cfg.themeKey, QStringLiteral("light"));
        QCOMPARE(cfg.themeAccent, QColor(9, 105, 218));
        cfg.setExternalToolPath(QStringLiteral("pandoc"), QStringLiteral(" /bin/pandoc "));
        QCOMPARE(cfg.externalToolPaths.value(QStringLiteral("pandoc")),
                 QStringLiteral("/bin/pandoc"));
        cfg.setExternalToolPath(QStringLiteral("pandoc"), QStringLiteral("   "));
        QVERIFY(cfg.externalToolPaths.isEmpty());
        QSignalSpy spy(&cfg, &AppConfig::changed);
        cfg.setExternalToolPath(QString(), QStringLiteral("/x"));
        QCOMPARE(spy.count(), 0);
    }

    void chromePresets()
    {
        Fixture f;
        AppConfig cfg(*f.store, f.legacyPath());
        QSignalSpy spy(&cfg, &AppConfig::changed);
        cfg.applyChromePreset(3);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(cfg.chromePreset(), 3);
        QCOMPARE(cfg.chromeIconSize, 24);
        ChromePrefs right = cfg.chrome();
        right.toolbarSide = 1;
        QCOMPARE(right.preset(), 0);
    }

    void newerDatabaseKeepsChangesInMemoryOnly()
    {
        Fixture f;
        f.putDocument("{\"autosaveSeconds\":45}");
        f.store->setValue(QStringLiteral("appVersion"), QStringLiteral("99.0.0"));
        f.reopen();
        QVERIFY(f.store->isReadOnly());
        AppConfig cfg(*f.store, f.legacyPath());
        QCOMPARE(cfg.autosaveSeconds, 45);
        cfg.setGeneral(15, 90, true, true, 3);
        QCOMPARE(cfg.autosaveSeconds, 90);
        QCOMPARE(f.storedDocument().value(QLatin1String("autosaveSeconds")).toInt(), 45);
        QString error;
        QVERIFY(configmigrations::run(*f.store, &error));
        QVERIFY(!f.store->contains(QStringLiteral("schemaVersion")));
    }
};

QTEST_GUILESS_MAIN(TestAppConfig)
#include "tst_appconfig.moc"
