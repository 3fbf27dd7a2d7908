#include "window/status/textstats.h"
#include "window/status/writingstats.h"

#include <QtTest>

class TestWritingStats : public QObject
{
    Q_OBJECT

private slots:
    void counting_data();
    void counting();
    void growthCountsOnce();
    void dayRollover();
    void historyIsCapped();
    void mergeOfTwoWindows();
    void staleStoredRecord();
    void readingClampsValues();
};

void TestWritingStats::counting_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("words");
    QTest::addColumn<int>("minutes");
    QTest::newRow("empty") << "" << 200 << 0 << 0;
    QTest::newRow("blank") << " \n\t " << 200 << 0 << 0;
    QTest::newRow("one") << "palavra" << 200 << 1 << 1;
    QTest::newRow("hyphen and punctuation") << "bem-vindo -- ok" << 200 << 3 << 1;
    QTest::newRow("200") << QString("a ").repeated(200) << 200 << 200 << 1;
    QTest::newRow("201") << QString("a ").repeated(201) << 200 << 201 << 2;
    QTest::newRow("rate 0 is 200") << QString("a ").repeated(201) << 0 << 201 << 2;
}

void TestWritingStats::counting()
{
    QFETCH(QString, text);
    QFETCH(int, rate);
    QFETCH(int, words);
    QFETCH(int, minutes);
    const textstats::Counts counts = textstats::count(text, rate);
    QCOMPARE(counts.words, words);
    QCOMPARE(counts.readingMinutes, minutes);
    QCOMPARE(counts.characters, int(text.size()));
}

void TestWritingStats::growthCountsOnce()
{
    writingstats::Stats stats;
    stats = writingstats::record(stats, "2024-05-01", "/n/a.md", 500);
    stats = writingstats::record(stats, "2024-05-01", "/n/a.md", 650);
    QCOMPARE(stats.todayWords(), 150);
    stats = writingstats::record(stats, "2024-05-01", "/n/a.md", 400);
    stats = writingstats::record(stats, "2024-05-01", "/n/a.md", 600);
    QCOMPARE(stats.todayWords(), 150);
    stats = writingstats::record(stats, "2024-05-01", "/n/b.md", 0);
    stats = writingstats::record(stats, "2024-05-01", "/n/b.md", 20);
    QCOMPARE(stats.todayWords(), 170);
    // Ignored inputs.
    QCOMPARE(writingstats::record(stats, "", "/n/a.md", 900).todayWords(), 170);
    QCOMPARE(writingstats::record(stats, "2024-05-01", "", 900).todayWords(), 170);
    QCOMPARE(writingstats::record(stats, "2024-05-01", "/n/a.md", -1).todayWords(), 170);
}

void TestWritingStats::dayRollover()
{
    writingstats::Stats stats;
    stats.goal = 300;
    stats = writingstats::record(stats, "2024-05-01", "/n/a.md", 10);
    stats = writingstats::record(stats, "2024-05-01", "/n/a.md", 110);
    stats = writingstats::record(stats, "2024-05-02", "/n/a.md", 110);
    QCOMPARE(stats.day, QString("2024-05-02"));
    QCOMPARE(stats.todayWords(), 0);
    QCOMPARE(stats.history.value("2024-05-01").words, 100);
    QCOMPARE(stats.history.value("2024-05-01").goal, 300);
    QCOMPARE(stats.dayTotal("2024-05-01").words, 100);
    QCOMPARE(stats.dayTotal("2024-04-01").words, 0);

    // A day with no words and no goal leaves no history entry.
    writingstats::Stats idle;
    idle = writingstats::record(idle, "2024-05-01", "/n/a.md", 10);
    idle = writingstats::record(idle, "2024-05-02", "/n/a.md", 10);
    QVERIFY(!idle.history.contains("2024-05-01"));

    // The round trip keeps everything.
    const writingstats::Stats back = writingstats::fromJson(writingstats::toJson(stats));
    QCOMPARE(back.day, stats.day);
    QCOMPARE(back.goal, 300);
    QCOMPARE(back.history.value("2024-05-01").words, 100);
    QCOMPARE(back.files.value("/n/a.md").base, 110);
}

void TestWritingStats::historyIsCapped()
{
    writingstats::Stats stats;
    const QDate start(2020, 1, 1);
    for (int i = 0; i < 401; ++i)
        stats.history.insert(start.addDays(i).toString(Qt::ISODate), {5, 0});
    stats.day = start.addDays(401).toString(Qt::ISODate);
    stats.goal = 10;
    stats.closeDay();
    QCOMPARE(stats.history.size(), writingstats::maxHistoryDays);
    QVERIFY(!stats.history.contains("2020-01-01"));
    QVERIFY(!stats.history.contains("2020-01-02"));
    QVERIFY(stats.history.contains(stats.day));
}

void TestWritingStats::mergeOfTwoWindows()
{
    writingstats::Stats first;
    first = writingstats::record(first, "2024-05-01", "/n/a.md", 100);
    first = writingstats::record(first, "2024-05-01", "/n/a.md", 150);
    writingstats::Stats second;
    second = writingstats::record(second, "2024-05-01", "/n/a.md", 120);
    second = writingstats::record(second, "2024-05-01", "/n/a.md", 200);
    second = writingstats::record(second, "2024-05-01", "/n/b.md", 10);
    second.goal = 500;
    const writingstats::Stats merged = writingstats::merge(second, first);
    QCOMPARE(merged.files.value("/n/a.md").base, 100);
    QCOMPARE(merged.files.value("/n/a.md").peak, 200);
    QVERIFY(merged.files.contains("/n/b.md"));
    QCOMPARE(merged.goal, 500);
    QCOMPARE(merged.todayWords(), 100);
}

void TestWritingStats::staleStoredRecord()
{
    writingstats::Stats yesterday;
    yesterday = writingstats::record(yesterday, "2024-05-01", "/n/a.md", 0);
    yesterday = writingstats::record(yesterday, "2024-05-01", "/n/a.md", 80);
    writingstats::Stats today;
    today.goal = 50;
    today = writingstats::record(today, "2024-05-02", "/n/c.md", 5);
    today = writingstats::record(today, "2024-05-02", "/n/c.md", 25);

    const writingstats::Stats merged = writingstats::merge(yesterday, today);
    QCOMPARE(merged.day, QString("2024-05-02"));
    QCOMPARE(merged.goal, 50);
    QCOMPARE(merged.todayWords(), 20);
    QCOMPARE(merged.history.value("2024-05-01").words, 80);

    // The other way round: this window's record is the older one.
    const writingstats::Stats newer = writingstats::merge(today, yesterday);
    QCOMPARE(newer.day, QString("2024-05-02"));
    QCOMPARE(newer.todayWords(), 20);
    QCOMPARE(newer.history.value("2024-05-01").words, 80);
}

void TestWritingStats::readingClampsValues()
{
    const writingstats::Stats stats = writingstats::fromJson(
        R"({"day":"2024-05-01","goal":-5,"files":{"/a.md":{"base":30,"peak":10}},)"
        R"("history":{"2024-04-30":{"words":-3,"goal":7}}})");
    QCOMPARE(stats.goal, 0);
    QCOMPARE(stats.files.value("/a.md").base, 30);
    QCOMPARE(stats.files.value("/a.md").peak, 30);
    QCOMPARE(stats.history.value("2024-04-30").words, 0);
    QCOMPARE(stats.history.value("2024-04-30").goal, 7);
    QCOMPARE(writingstats::fromJson("not json").day, QString());
}

QTEST_GUILESS_MAIN(TestWritingStats)
#include "tst_writingstats.moc"
