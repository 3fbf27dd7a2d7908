#include "tasks/views/quickadd.h"

#include <QtTest>

class TestQuickAdd : public QObject
{
    Q_OBJECT

private slots:
    void readsAttributes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QDate>("due");
        QTest::addColumn<QTime>("time");
        QTest::addColumn<bool>("explicitDate");
        const QDate today(2026, 3, 10); // a Tuesday
        QTest::newRow("words") << QStringLiteral("Pagar conta #casa !alta amanhã 10h")
                               << QStringLiteral("Pagar conta") << today.addDays(1) << QTime(10, 0)
                               << false;
        QTest::newRow("day and month")
            << QStringLiteral("dentista 14/03") << QStringLiteral("dentista") << QDate(2026, 3, 14)
            << QTime() << true;
        QTest::newRow("iso beats words")
            << QStringLiteral("amanhã 2026-05-01 relatório") << QStringLiteral("relatório")
            << QDate(2026, 5, 1) << QTime() << true;
        QTest::newRow("day after tomorrow")
            << QStringLiteral("depois de amanhã ligar") << QStringLiteral("ligar")
            << today.addDays(2) << QTime() << false;
        QTest::newRow("same weekday is next week")
            << QStringLiteral("terça reunião 2pm") << QStringLiteral("reunião") << today.addDays(7)
            << QTime(14, 0) << false;
        QTest::newRow("in days") << QStringLiteral("em 3 dias revisar 9:30")
                                 << QStringLiteral("revisar") << today.addDays(3) << QTime(9, 30)
                                 << false;
        QTest::newRow("invalid date then valid")
            << QStringLiteral("31/02 ou 05/03/27") << QStringLiteral("ou") << QDate(2027, 3, 5)
            << QTime() << true;
        QTest::newRow("nothing") << QStringLiteral("só texto") << QStringLiteral("só texto")
                                 << QDate() << QTime() << false;
    }
    void readsAttributes()
    {
        QFETCH(QString, text);
        QFETCH(QString, title);
        QFETCH(QDate, due);
        QFETCH(QTime, time);
        QFETCH(bool, explicitDate);
        const quickadd::Parsed p = quickadd::parse(text, QDate(2026, 3, 10));
        QCOMPARE(p.title, title);
        QCOMPARE(p.due, due);
        QCOMPARE(p.time, time);
        QCOMPARE(p.explicitDate, explicitDate);
    }

    // Dates that do not exist, leap days and the listed token forms, against a fixed today.
    void edgeCases_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QDate>("due");
        QTest::addColumn<QTime>("time");
        const QDate tue(2026, 3, 10);
        QTest::newRow("leap day of a leap year")
            << QStringLiteral("x 29/02") << QDate(2028, 1, 10) << QStringLiteral("x")
            << QDate(2028, 2, 29) << QTime();
        QTest::newRow("leap day of another year")
            << QStringLiteral("x 29/02") << tue << QStringLiteral("x") << QDate() << QTime();
        QTest::newRow("leap day with year") << QStringLiteral("x 29/2/24") << tue
                                            << QStringLiteral("x") << QDate(2024, 2, 29) << QTime();
        QTest::newRow("iso leap day") << QStringLiteral("2100-02-29 x 2096-02-29") << tue
                                      << QStringLiteral("x") << QDate(2096, 2, 29) << QTime();
        QTest::newRow("april has 30 days")
            << QStringLiteral("x 31/04") << tue << QStringLiteral("x") << QDate() << QTime();
        QTest::newRow("december 31") << QStringLiteral("x 31/12") << tue << QStringLiteral("x")
                                     << QDate(2026, 12, 31) << QTime();
        QTest::newRow("tomorrow over the year")
            << QStringLiteral("amanhã x") << QDate(2026, 12, 31) << QStringLiteral("x")
            << QDate(2027, 1, 1) << QTime();
        QTest::newRow("in days over february")
            << QStringLiteral("in 1 DAY x") << QDate(2028, 2, 28) << QStringLiteral("x")
            << QDate(2028, 2, 29) << QTime();
        QTest::newRow("em 0 dias")
            << QStringLiteral("em 0 dias x") << tue << QStringLiteral("x") << tue << QTime();
        QTest::newRow("month 13") << QStringLiteral("2025-13-01 x") << tue << QStringLiteral("x")
                                  << QDate() << QTime();
        QTest::newRow("passed day keeps the year")
            << QStringLiteral("5/6 x") << QDate(2026, 12, 1) << QStringLiteral("x")
            << QDate(2026, 6, 5) << QTime();
        QTest::newRow("three-digit year") << QStringLiteral("5/6/125 x") << tue
                                          << QStringLiteral("x") << QDate(125, 6, 5) << QTime();
        QTest::newRow("today before weekday") << QStringLiteral("sexta, hoje não") << tue
                                              << QStringLiteral(", não") << tue << QTime();
        QTest::newRow("friday on a friday") << QStringLiteral("sexta x") << QDate(2026, 3, 13)
                                            << QStringLiteral("x") << QDate(2026, 3, 20) << QTime();
        QTest::newRow("sunday from saturday")
            << QStringLiteral("dom x") << QDate(2026, 3, 14) << QStringLiteral("x")
            << QDate(2026, 3, 15) << QTime();
        QTest::newRow("24h is no time")
            << QStringLiteral("24h x 10h75") << tue << QStringLiteral("x") << QDate() << QTime();
        QTest::newRow("spaced hour")
            << QStringLiteral("9 H x") << tue << QStringLiteral("x") << QDate() << QTime(9, 0);
        QTest::newRow("one-digit minutes stay")
            << QStringLiteral("9h5 x") << tue << QStringLiteral("9h5 x") << QDate() << QTime();
        QTest::newRow("12am") << QStringLiteral("12am x") << tue << QStringLiteral("x") << QDate()
                              << QTime(0, 0);
        QTest::newRow("12pm") << QStringLiteral("12pm x") << tue << QStringLiteral("x") << QDate()
                              << QTime(12, 0);
        QTest::newRow("24-hour wins") << QStringLiteral("2PM x 9:15") << tue << QStringLiteral("x")
                                      << QDate() << QTime(9, 15);
        QTest::newRow("tag before time")
            << QStringLiteral("#14h x") << tue << QStringLiteral("x") << QDate() << QTime();
        QTest::newRow("tag stops at accents")
            << QStringLiteral("#reunião x") << tue << QStringLiteral("ão x") << QDate() << QTime();
    }
    void edgeCases()
    {
        QFETCH(QString, text);
        QFETCH(QDate, today);
        QFETCH(QString, title);
        QFETCH(QDate, due);
        QFETCH(QTime, time);
        const quickadd::Parsed p = quickadd::parse(text, today);
        QCOMPARE(p.title, title);
        QCOMPARE(p.due, due);
        QCOMPARE(p.time, time);
    }

    void tagsAndPriority()
    {
        const quickadd::Parsed p
            = quickadd::parse(QStringLiteral("#Casa #casa #obra !baixa !urgente x"), QDate());
        QCOMPARE(p.tags, (QStringList{QStringLiteral("Casa"), QStringLiteral("obra")}));
        QCOMPARE(p.priority, 4);
        QCOMPARE(p.title, QStringLiteral("x"));
    }
};

QTEST_GUILESS_MAIN(TestQuickAdd)
#include "tst_quickadd.moc"
