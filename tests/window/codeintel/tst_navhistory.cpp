#include "window/codeintel/navhistory.h"

#include <QtTest>

class TestNavHistory : public QObject
{
    Q_OBJECT

private slots:
    void sameLocationTwiceKeepsOneEntry()
    {
        NavHistory history;
        history.push({QStringLiteral("/a.py"), 3});
        history.push({QStringLiteral("/a.py"), 3});
        QCOMPARE(history.entries().size(), 1);
        history.push({QString(), 1});
        QCOMPARE(history.entries().size(), 1);
        QVERIFY(!history.canGoBack());
        QVERIFY(!history.canGoForward());
    }

    void backForwardAndANewPushDropsTheForwardEntries()
    {
        NavHistory history;
        history.push({QStringLiteral("/a.py"), 1});
        history.push({QStringLiteral("/b.py"), 2});
        history.push({QStringLiteral("/c.py"), 3});
        QCOMPARE(history.back(), NavHistory::Location({QStringLiteral("/b.py"), 2}));
        QVERIFY(history.canGoForward());
        QCOMPARE(history.forward(), NavHistory::Location({QStringLiteral("/c.py"), 3}));
        QVERIFY(history.forward().isEmpty());
        history.back();
        history.back();
        QVERIFY(history.back().isEmpty());
        history.push({QStringLiteral("/d.py"), 4});
        QCOMPARE(history.entries().size(), 2);
        QVERIFY(!history.canGoForward());
        QCOMPARE(history.currentIndex(), 1);
    }

    void theOldestGoBeyondTheLimit()
    {
        NavHistory history;
        for (int i = 0; i < NavHistory::kLimit + 1; ++i)
            history.push({QStringLiteral("/f.py"), i});
        QCOMPARE(history.entries().size(), NavHistory::kLimit);
        QCOMPARE(history.entries().first().line, 1);
        QCOMPARE(history.currentIndex(), NavHistory::kLimit - 1);
    }
};

QTEST_GUILESS_MAIN(TestNavHistory)
#include "tst_navhistory.moc"
