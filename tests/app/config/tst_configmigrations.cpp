#include "app/config/appconfig.h"
#include "app/config/configmigrations.h"
#include "app/store/store.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

QStringList g_ran;

bool stepOk(Store &, QString *)
{
    g_ran << QStringLiteral("ok");
    return true;
}
bool stepFails(Store &, QString *error)
{
    g_ran << QStringLiteral("fail");
    *error = QStringLiteral("disco cheio");
    return false;
}

} // namespace

class TestConfigMigrations : public QObject
{
    Q_OBJECT

    QTemporaryDir m_profile;

private slots:
    void initTestCase()
    {
        qputenv("ORVELLE_PROFILE_DIR", m_profile.path().toUtf8());
        QCoreApplication::setApplicationName(QStringLiteral("Orvelle"));
        QCoreApplication::setOrganizationName(QStringLiteral("Orvelle"));
    }

    void failedStepStopsAndResumes()
    {
        QTemporaryDir dir;
        Store store(dir.filePath(QStringLiteral("m.db")), QStringLiteral("mig-test"));
        const configmigrations::Migration table[]
            = {{1, "first", stepOk}, {2, "second", stepFails}, {3, "third", stepOk}};
        g_ran.clear();
        QString error;
        QVERIFY(!configmigrations::runTable(store, table, 3, 3, &error));
        QCOMPARE(error, QStringLiteral("migracao 'second' falhou: disco cheio"));
        QCOMPARE(g_ran, (QStringList{"ok", "fail"}));
        QCOMPARE(store.value(QStringLiteral("schemaVersion")).toInt(), 1);
        // The database stays usable after the failure.
        store.setValue(QStringLiteral("k"), QStringLiteral("v"));
        QCOMPARE(store.value(QStringLiteral("k")).toString(), QStringLiteral("v"));

        const configmigrations::Migration fixed[]
            = {{1, "first", stepOk}, {2, "second", stepOk}, {3, "third", stepOk}};
        g_ran.clear();
        QVERIFY(configmigrations::runTable(store, fixed, 3, 3, &error));
        QCOMPARE(g_ran.size(), 2); // steps 2 and 3 only
        QCOMPARE(store.value(QStringLiteral("schemaVersion")).toInt(), 3);
        g_ran.clear();
        QVERIFY(configmigrations::runTable(store, fixed, 3, 3, &error));
        QVERIFY(g_ran.isEmpty());
    }

    void realMigrationsSeedProvidersOnce()
    {
        Store &store = Store::instance();
        AppConfig &cfg = AppConfig::instance();
        QVERIFY(cfg.apiProviders.isEmpty());
        QString error;
        QVERIFY(configmigrations::run(store, &error));
        QCOMPARE(store.value(QStringLiteral("schemaVersion")).toInt(), 3);
        QCOMPARE(cfg.apiProviders.size(), 4);
        QVERIFY(store.value(QStringLiteral("contentStyle/migrated")).toBool());

        // A user who removed every provider does not get them back.
        cfg.setApiProviders({});
        store.setValue(QStringLiteral("schemaVersion"), 1);
        QVERIFY(configmigrations::run(store, &error));
        QVERIFY(cfg.apiProviders.isEmpty());
    }

    void localTemplateAddedUnlessPresent()
    {
        Store &store = Store::instance();
        AppConfig &cfg = AppConfig::instance();
        ApiProvider own;
        own.id = QStringLiteral("mine");
        own.baseUrl = QStringLiteral("HTTP://127.0.0.1:11434/v1/extra");
        cfg.setApiProviders({own});
        store.setValue(QStringLiteral("apiProviders/seedLocal"), false);
        store.setValue(QStringLiteral("schemaVersion"), 2);
        QString error;
        QVERIFY(configmigrations::run(store, &error));
        QCOMPARE(cfg.apiProviders.size(), 1);

        cfg.setApiProviders({});
        store.setValue(QStringLiteral("apiProviders/seedLocal"), false);
        store.setValue(QStringLiteral("schemaVersion"), 2);
        QVERIFY(configmigrations::run(store, &error));
        QCOMPARE(cfg.apiProviders.size(), 1);
        QCOMPARE(cfg.apiProviders.first().id, QStringLiteral("ollama"));
    }
};

QTEST_MAIN(TestConfigMigrations)
#include "tst_configmigrations.moc"
