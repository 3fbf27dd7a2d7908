#include "window/history/hunkmerge.h"

#include <QtTest>

using namespace hunkmerge;

class TestHunkMerge : public QObject
{
    Q_OBJECT

private slots:
    void identicalAndEmpty()
    {
        Result r = compareTwo("a\nb\n", "a\nb\n");
        QVERIFY(r.ok);
        QCOMPARE(r.hunks.size(), 1);
        QVERIFY(!r.hunks.first().changed);
        QCOMPARE(openHunkCount(r), 0);
        QVERIFY(defaultChoices(r).isEmpty());
        QCOMPARE(compose(r, {}), QStringLiteral("a\nb\n"));
        QVERIFY(compareTwo("", "").hunks.isEmpty());
    }

    void emptyMineIsOneOpenHunk()
    {
        const Result r = compare("", "x\ny\n", "x\n");
        QCOMPARE(r.hunks.size(), 1);
        QVERIFY(r.hunks.first().changed);
        QVERIFY(r.hunks.first().mineLines.isEmpty());
        QCOMPARE(r.hunks.first().theirsLines, QStringList({"x", "y"}));
        QVERIFY(!r.hunks.first().autoResolved);
        QVERIFY(r.finalNewline); // from theirs, since mine is empty
        QCOMPARE(compose(r, {Theirs}), QStringLiteral("x\ny\n"));
    }

    void lineEndingsAndFinalBreak()
    {
        Result r = compareTwo("a\r\nb\r\n", "a\nb");
        QCOMPARE(r.hunks.size(), 1);
        QVERIFY(!r.hunks.first().changed);
        QCOMPARE(r.lineEnding, 0);
        QCOMPARE(compose(r, {}), QStringLiteral("a\r\nb\r\n"));

        r = compareTwo("one", "two\n");
        QCOMPARE(r.lineEnding, 1);
        QVERIFY(!r.finalNewline);
        QCOMPARE(compose(r, {Theirs}), QStringLiteral("two"));
    }

    void baseSettlesOneSidedHunks()
    {
        const Result r = compare("a\nB\nc\nd", "a\nb\nc\nD", "a\nb\nc\nd");
        QVERIFY(r.baseUsed);
        QCOMPARE(r.hunks.size(), 4);
        QCOMPARE(r.hunks.at(1).mineLines, QStringList{"B"});
        QCOMPARE(r.hunks.at(1).theirsLines, QStringList{"b"});
        QVERIFY(r.hunks.at(1).autoResolved);
        QCOMPARE(r.hunks.at(1).autoChoice, int(Mine));
        QVERIFY(r.hunks.at(3).autoResolved);
        QCOMPARE(r.hunks.at(3).autoChoice, int(Theirs));
        QCOMPARE(defaultChoices(r), (QList<int>{Mine, Theirs}));
        QCOMPARE(openHunkCount(r), 0);
        QCOMPARE(compose(r, defaultChoices(r)), QStringLiteral("a\nB\nc\nD"));
    }

    void bothSidesStayOpen_data()
    {
        QTest::addColumn<QString>("mine");
        QTest::addColumn<QString>("theirs");
        QTest::newRow("adjacent lines") << "a\nB\nc\nd\n"
                                        << "a\nb\nC\nd\n";
        QTest::newRow("same line") << "a\nX\nc\n"
                                   << "a\nY\nc\n";
    }
    void bothSidesStayOpen()
    {
        QFETCH(QString, mine);
        QFETCH(QString, theirs);
        const Result r = compare(mine, theirs, "a\nb\nc\nd\n");
        QCOMPARE(openHunkCount(r), 1);
        QCOMPARE(defaultChoices(r), QList<int>{Mine});
    }

    void choices()
    {
        const Result r = compareTwo("1\nx\n2\ny\n", "1\nX\n2\nY\n");
        QCOMPARE(openHunkCount(r), 2);
        QCOMPARE(compose(r, {Both, Theirs}), QStringLiteral("1\nx\nX\n2\nY\n"));
        QCOMPARE(compose(r, {Theirs}), QStringLiteral("1\nX\n2\ny\n")); // short list: Mine
        // a merge with no lines gets no final break
        const Result gone = compareTwo("x\n", "");
        QCOMPARE(compose(gone, {Theirs}), QString());
    }

    void tooLargeIsRefused()
    {
        QStringList a, b;
        for (int i = 0; i < 30001; ++i) {
            a << QString::number(i);
            b << QString::number(i);
        }
        const Result r = compareTwo(a.join('\n'), b.join('\n'));
        QVERIFY(!r.ok);
        QVERIFY(r.hunks.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestHunkMerge)
#include "tst_hunkmerge.moc"
