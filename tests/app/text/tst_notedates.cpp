#include "app/text/notedates.h"
#include "app/text/resurface.h"

#include <QtTest>

class TestNoteDates : public QObject
{
    Q_OBJECT

    static qint64 ms(int y, int m, int d)
    {
        return QDate(y, m, d).startOfDay().addSecs(3600).toMSecsSinceEpoch();
    }

private slots:
    void initTestCase() { qputenv("TZ", "America/Sao_Paulo"); }

    void dates_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QDate>("expected");
        QTest::newRow("property first") << "created"
                                        << "2023-05-04T10:00:00"
                                        << "2021-01-01 diario.md" << QDate(2023, 5, 4);
        QTest::newRow("name") << ""
                              << ""
                              << "2024-03-15.md" << QDate(2024, 3, 15);
        QTest::newRow("digit follows") << ""
                                       << ""
                                       << "2024-03-151.md" << QDate();
        QTest::newRow("no dashes") << ""
                                   << ""
                                   << "20240315.md" << QDate();
        QTest::newRow("capital key") << "Created"
                                     << "2020-01-01"
                                     << "x.md" << QDate();
        QTest::newRow("data key") << "data"
                                  << " 2019-02-03 "
                                  << "x.md" << QDate(2019, 2, 3);
    }
    void dates()
    {
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QString, file);
        QFETCH(QDate, expected);
        QMap<QString, QString> props;
        if (!key.isEmpty())
            props.insert(key, value);
        QCOMPARE(notedates::dateOf(props, file), expected);
    }

    void createdTime()
    {
        QMap<QString, QString> props{{"created", "2023-05-04T10:00:00"}};
        QCOMPARE(notedates::created("/n/2021-01-01 diario.md", props, 7, false),
                 QDate(2023, 5, 4).startOfDay().toMSecsSinceEpoch());
        QCOMPARE(notedates::created("/nowhere/x.md", {}, 7, true), qint64(7));
    }

    void onThisDay()
    {
        using resurface::NoteRef;
        QList<NoteRef> notes = {{"a", "a", ms(2024, 3, 15), 0},
                                {"b", "b", ms(2019, 3, 15), 0},
                                {"c", "c", ms(2025, 3, 15), 0},
                                {"d", "d", ms(2024, 3, 16), 0}};
        const auto list = resurface::onThisDay(notes, ms(2025, 3, 15));
        QCOMPARE(list.size(), 2);
        QCOMPARE(list.at(0).path, QStringLiteral("b"));
        QCOMPARE(list.at(1).path, QStringLiteral("a"));
    }

    void pickAvoidsRecent()
    {
        using namespace resurface;
        const qint64 now = ms(2025, 6, 1);
        QList<NoteRef> notes = {{"a", "", 0, 0}, {"b", "", 0, 0}};
        QList<Shown> shown = {{"a", now - 3LL * 86400000}};
        for (quint32 seed = 0; seed < 50; ++seed)
            QCOMPARE(pick(notes, shown, now, seed).path, QStringLiteral("b"));
        shown << Shown{"b", now - 86400000};
        const QString p = pick(notes, shown, now, 42).path;
        QVERIFY(p == "a" || p == "b");
        QCOMPARE(pick(notes, shown, now, 42).path, p);
        QVERIFY(pick({}, shown, now, 1).path.isEmpty());
    }

    void rememberAndHistory()
    {
        using namespace resurface;
        QList<Shown> h;
        for (int i = 0; i < 200; ++i)
            h << Shown{QString::number(i), 1000 + i};
        auto h2 = remember(h, "new", 5000, 200);
        QCOMPARE(h2.size(), 200);
        QCOMPARE(h2.first().path, QStringLiteral("1"));
        QCOMPARE(h2.last().path, QStringLiteral("new"));
        h2 = remember(h2, "5", 6000, 200);
        QCOMPARE(h2.size(), 200);
        QCOMPARE(h2.last().path, QStringLiteral("5"));
        QCOMPARE(parseHistory(historyToJson(h2)).size(), 200);
        QVERIFY(parseHistory("").isEmpty());
        QVERIFY(parseHistory("{}").isEmpty());
        QVERIFY(parseHistory("[1,2]").isEmpty());
        QCOMPARE(parseHistory("[{\"path\":\"x\",\"at\":12.7}]").first().at, qint64(12));
    }
};

QTEST_GUILESS_MAIN(TestNoteDates)
#include "tst_notedates.moc"
