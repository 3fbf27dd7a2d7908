#include "settings/settingspages.h"

#include <QtTest>

class TestSettingsPages : public QObject
{
    Q_OBJECT

private slots:
    void names()
    {
        QCOMPARE(settingspages::pageNames(),
                 (QStringList{"general",
                              "features",
                              "theme",
                              "editor",
                              "markdown",
                              "notes",
                              "tools",
                              "terminal",
                              "ai",
                              "versioning",
                              "database"}));
        QCOMPARE(settingspages::wizardNames(),
                 (QStringList{"ai", "connect-ai", "clone", "import"}));
        QCOMPARE(settingspages::pageTable().at(9).second, QStringLiteral("versionamento"));
        QCOMPARE(settingspages::wizardTable().at(1).second, QStringLiteral("conectar-ia"));
    }

    void index()
    {
        QCOMPARE(settingspages::indexOf(QStringLiteral("ai")), 8);
        QCOMPARE(settingspages::indexOf(QStringLiteral("database")), 10);
        QCOMPARE(settingspages::indexOf(QStringLiteral("general")), 0);
        QCOMPARE(settingspages::indexOf(QStringLiteral("geral")), -1);
        QCOMPARE(settingspages::indexOf(QStringLiteral("General")), -1);
        QCOMPARE(settingspages::indexOf(QStringLiteral(" ai")), -1);
    }
};

QTEST_GUILESS_MAIN(TestSettingsPages)
#include "tst_settingspages.moc"
