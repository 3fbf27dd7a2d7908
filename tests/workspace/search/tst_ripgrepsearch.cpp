#include "workspace/search/ripgrep.h"
#include "workspace/search/ripgrepsearch.h"

#include <QtTest>

// Searches with the real ripgrep over files made in a temporary folder.
class TestRipgrepSearch : public QObject
{
    Q_OBJECT

    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private slots:
    void initTestCase()
    {
        if (RipgrepSearch::program().isEmpty())
            QSKIP("ripgrep is not installed");
    }

    void arguments()
    {
        ripgrep::Options o;
        o.pattern = "-x";
        o.paths = {"/a", "/b"};
        QCOMPARE(ripgrep::buildArgs(o),
                 (QStringList{"--json", "--ignore-case", "--", "-x", "/a", "/b"}));
        o.fixedStrings = o.wordRegexp = o.caseSensitive = true;
        o.globs = {"*.md", "!x"};
        o.maxFileSizeK = 1024;
        o.maxCount = 200;
        QCOMPARE(ripgrep::buildArgs(o),
                 (QStringList{"--json",
                              "--fixed-strings",
                              "--word-regexp",
                              "--case-sensitive",
                              "--glob",
                              "*.md",
                              "--glob",
                              "!x",
                              "--max-filesize",
                              "1024K",
                              "--max-count",
                              "200",
                              "--",
                              "-x",
                              "/a",
                              "/b"}));
    }

    void events_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("isMatch");
        QTest::addColumn<int>("column");
        QTest::newRow("begin") << QByteArray(R"({"type":"begin","data":{}})") << false << 0;
        QTest::newRow("not json") << QByteArray("oops") << false << 0;
        QTest::newRow("empty") << QByteArray() << false << 0;
        QTest::newRow("at line start") << QByteArray(
            R"({"type":"match","data":{"path":{"text":"a"},"line_number":3,"lines":{"text":"x\n"},"submatches":[{"start":0}]}})")
                                       << true << 1;
        QTest::newRow("no submatches")
            << QByteArray(R"({"type":"match","data":{"path":{"text":"a"},"lines":{"text":"x"}}})")
            << true << 0;
    }
    void events()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, isMatch);
        QFETCH(int, column);
        SearchMatch m;
        QCOMPARE(ripgrep::parseEvent(line, &m), isMatch);
        QCOMPARE(m.column, column);
    }

    void streamsMatchesAndFinishesOnce()
    {
        QTemporaryDir dir;
        write(dir.filePath("a.txt"), "foo bar\r\nfoobar\n-foo\n");
        write(dir.filePath("b.txt"), "nada\n");
        RipgrepSearch search;
        QList<SearchMatch> matches;
        connect(
            &search, &RipgrepSearch::matchFound, this, [&](const SearchMatch &m) { matches << m; });
        QSignalSpy finished(&search, &RipgrepSearch::finished);
        RipgrepSearch::Query q;
        q.pattern = "foo";
        q.root = dir.path();
        q.wholeWord = true;
        q.caseSensitive = true;
        search.start(q);
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toInt(), 2);
        QCOMPARE(matches.size(), 2);
        QCOMPARE(matches.first().text, QString("foo bar"));
        QCOMPARE(matches.first().line, 1);

        // A pattern that starts with a hyphen is a pattern, not an option.
        matches.clear();
        q.pattern = "-foo";
        q.wholeWord = false;
        search.start(q);
        QVERIFY(finished.wait(10000));
        QCOMPARE(matches.size(), 1);
        QCOMPARE(matches.first().line, 3);
    }

    void emptyPatternFinishesAtOnce()
    {
        RipgrepSearch search;
        QSignalSpy finished(&search, &RipgrepSearch::finished);
        search.start({});
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toInt(), 0);
    }

    void stopFromAMatchEndsTheRun()
    {
        QTemporaryDir dir;
        QByteArray many;
        for (int i = 0; i < 500; ++i)
            many += "palavra\n";
        write(dir.filePath("a.txt"), many);
        RipgrepSearch search;
        int seen = 0;
        connect(&search, &RipgrepSearch::matchFound, this, [&] {
            ++seen;
            search.stop();
        });
        QSignalSpy finished(&search, &RipgrepSearch::finished);
        RipgrepSearch::Query q;
        q.pattern = "palavra";
        q.root = dir.path();
        search.start(q);
        QTRY_COMPARE_WITH_TIMEOUT(seen, 1, 10000);
        QTest::qWait(300);
        QCOMPARE(seen, 1);
        QCOMPARE(finished.count(), 0);

        // A restart delivers only the second run's signals.
        seen = 0;
        disconnect(&search, &RipgrepSearch::matchFound, this, nullptr);
        search.start(q);
        search.start(q);
        QVERIFY(finished.wait(10000));
        QTest::qWait(200);
        QCOMPARE(finished.count(), 1);
        QCOMPARE(finished.first().first().toInt(), 500);
    }
};

QTEST_MAIN(TestRipgrepSearch)
#include "tst_ripgrepsearch.moc"
