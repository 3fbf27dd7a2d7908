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
