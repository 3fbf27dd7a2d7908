#include "window/links/applinks.h"

#include <QtTest>

Q_DECLARE_METATYPE(applinks::Action)
Q_DECLARE_METATYPE(applinks::Error)

class TestAppLinks : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        using A = applinks::Action;
        using E = applinks::Error;
        QTest::addColumn<QString>("text");
        QTest::addColumn<A>("action");
        QTest::addColumn<E>("error");
        QTest::addColumn<QString>("argument");
        QTest::newRow("settings alias") << "ORVELLE://Settings/IA/" << A::Settings << E::Ok << "ai";
        QTest::newRow("settings unknown")
            << "orvelle://settings/nada" << A::None << E::UnknownSettingsPage << "";
        QTest::newRow("help fragment") << "orvelle://help#Atalhos" << A::Help << E::Ok << "atalhos";
        QTest::newRow("help space") << "orvelle://help/a%20b" << A::None << E::BadHelpTopic << "";
        QTest::newRow("help underscore")
            << "orvelle://help/a_b" << A::None << E::BadHelpTopic << "";
        QTest::newRow("wizard alias") << "orvelle://wizard/clonar" << A::Wizard << E::Ok << "clone";
        QTest::newRow("wizard unknown")
            << "orvelle://wizard/x" << A::None << E::UnknownWizard << "";
        QTest::newRow("open backslashes")
            << "orvelle://open?file=docs%5Cnota.md" << A::Open << E::Ok << "docs/nota.md";
        QTest::newRow("open parent")
            << "orvelle://open?file=docs/../../x.md" << A::None << E::BadFilePath << "";
        QTest::newRow("open drive")
            << "orvelle://open?file=C:/x.md" << A::None << E::BadFilePath << "";
        QTest::newRow("open absolute")
            << "orvelle://open?file=/etc/passwd" << A::None << E::BadFilePath << "";
        QTest::newRow("new upper") << "orvelle://new?type=ZUH" << A::New << E::Ok << "zuh";
        QTest::newRow("new pdf") << "orvelle://new?type=pdf" << A::None << E::UnknownType << "";
        QTest::newRow("other host") << "orvelle://graph" << A::None << E::UnknownTarget << "";
        QTest::newRow("not a link") << "https://x" << A::None << E::NotAppLink << "";
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(applinks::Action, action);
        QFETCH(applinks::Error, error);
        QFETCH(QString, argument);
        const applinks::Link link = applinks::parse(text);
        QCOMPARE(link.action, action);
        QCOMPARE(link.error, error);
        QCOMPARE(link.argument, argument);
    }

    void tables()
    {
        const QString prompt = applinks::promptText();
        QVERIFY(prompt.contains(QStringLiteral(
            "- orvelle://settings/<general|features|theme|editor|markdown|notes|tools|terminal|ai|"
            "versioning|database>")));
        QVERIFY(prompt.contains(QStringLiteral("<ai|connect-ai|clone|import>")));
        QVERIFY(prompt.endsWith(QStringLiteral("Any other orvelle:// address is ignored.")));
    }
};

QTEST_GUILESS_MAIN(TestAppLinks)
#include "tst_applinks.moc"
