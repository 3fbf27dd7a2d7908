#include "terminal/tabs/termsession.h"

#include <QtTest>

class TestTermSession : public QObject
{
    Q_OBJECT

private slots:
    void roundTripSkipsBlankCommandsAndKeepsTwelve()
    {
        QList<termsession::Entry> entries;
        entries.append({QStringLiteral("   "), QStringLiteral("vazio"), QString()});
        for (int i = 0; i < 15; ++i)
            entries.append(
                {QStringLiteral("bash -i"), QStringLiteral("t%1").arg(i), QStringLiteral("/w")});
        const QString json = termsession::toJson(entries);
        QVERIFY(!json.contains(QStringLiteral("vazio")));
        const QList<termsession::Entry> back = termsession::fromJson(json);
        QCOMPARE(back.size(), 12);
        QCOMPARE(back.first(), entries.at(1));
        QCOMPARE(back.last().label, QStringLiteral("t11"));
        QCOMPARE(termsession::toJson({}), QStringLiteral("[]"));
    }

    void damagedTextGivesNothing_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("count");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("not json") << QStringLiteral("[{") << 0;
        QTest::newRow("object") << QStringLiteral("{\"command\":\"bash\"}") << 0;
        QTest::newRow("mixed") << QStringLiteral(
            "[1,{\"command\":\"bash\",\"label\":2},{\"command\":\" \"}]")
                               << 1;
    }
    void damagedTextGivesNothing()
    {
        QFETCH(QString, json);
        QFETCH(int, count);
        const QList<termsession::Entry> list = termsession::fromJson(json);
        QCOMPARE(list.size(), count);
        if (count)
            QCOMPARE(list.first().label, QString());
    }

    void pickCwdFallsBack()
    {
        const auto exists = [](const QString &p) {
            return p == QLatin1String("/start");
        };
        QCOMPARE(
            termsession::pickCwd(
                QStringLiteral("/gone"), QStringLiteral("/start"), QStringLiteral("/root"), exists),
            QStringLiteral("/start"));
        QCOMPARE(termsession::pickCwd(
                     QStringLiteral("/gone"), QStringLiteral(" "), QStringLiteral("/root"), exists),
                 QStringLiteral("/root"));
        QCOMPARE(termsession::pickCwd(
                     QStringLiteral("/start"), QString(), QStringLiteral("/root"), nullptr),
                 QStringLiteral("/root"));
    }
};

QTEST_GUILESS_MAIN(TestTermSession)
#include "tst_termsession.moc"
