#include "codeintel/linemerge.h"

#include <QtTest>

class TestLineMerge : public QObject
{
    Q_OBJECT

private slots:
    void merges_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("local");
        QTest::addColumn<QString>("remote");
        QTest::addColumn<bool>("clean");
        QTest::addColumn<QString>("merged");
        QTest::newRow("apart") << "a\nb\nc\nd\ne\n"
                               << "A\nb\nc\nd\ne\n"
                               << "a\nb\nc\nd\nE\n"
                               << true << "A\nb\nc\nd\nE\n";
        QTest::newRow("same edit") << "a\nb\nc\n"
                                   << "a\nX\nc\n"
                                   << "a\nX\nc\n"
                                   << true << "a\nX\nc\n";
        QTest::newRow("conflict") << "a\nb\nc\n"
                                  << "a\nX\nc\n"
                                  << "a\nY\nc\n"
                                  << false << "";
        QTest::newRow("insert and delete apart") << "a\nb\nc\nd\ne\n"
                                                 << "a\nnew\nb\nc\nd\ne\n"
                                                 << "a\nb\nc\nd\n"
                                                 << true << "a\nnew\nb\nc\nd\n";
        QTest::newRow("crlf input") << "a\r\nb\r\nc\r\n"
                                    << "a\r\nB\r\nc\r\n"
                                    << "a\nb\nc\n"
                                    << true << "a\nB\nc\n";
    }
    void merges()
    {
        QFETCH(QString, base);
        QFETCH(QString, local);
        QFETCH(QString, remote);
        QFETCH(bool, clean);
        QFETCH(QString, merged);
        const linemerge::Result r = linemerge::threeWay(base, local, remote, false);
        QVERIFY(r.completed);
        QCOMPARE(r.clean, clean);
        QCOMPARE(r.merged, merged);
    }

    void missingFinalNewline()
    {
        const auto r = linemerge::threeWay("a\nb\nc\n", "A\nb\nc", "a\nb\nC\n", true);
        QVERIFY(r.clean);
        QCOMPARE(r.merged, QStringLiteral("A\nb\nC"));
        // without the flag the missing break is a change of its own on the last line
        QVERIFY(!linemerge::threeWay("a\nb\nc\n", "a\nb\nc", "a\nb\nC\n", false).clean);
    }
};

QTEST_GUILESS_MAIN(TestLineMerge)
#include "tst_linemerge.moc"
