#include "codeintel/text/fuzzy.h"

#include <QtTest>

class TestFuzzy : public QObject
{
    Q_OBJECT

private slots:
    void scores_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<int>("score");
        QTest::newRow("whole word") << "abc"
                                    << "abc" << 43;
        QTest::newRow("after slash") << "main"
                                     << "src/main.cpp" << 48;
        QTest::newRow("word starts") << "mc"
                                     << "src/main.cpp" << 18;
        QTest::newRow("after underscore") << "fb"
                                          << "foo_bar" << 22;
        QTest::newRow("contiguous after separator") << "bar"
                                                    << "foo_bar" << 39;
        QTest::newRow("scattered") << "cfg"
                                   << "config.json" << 15;
        QTest::newRow("long candidate") << "cfg"
                                        << "a_very_long_file_name_config.json" << 9;
        QTest::newRow("one character") << "a"
                                       << "a" << 13;
        QTest::newRow("missing") << "x"
                                 << "abc" << -1;
        QTest::newRow("wrong order") << "ab"
                                     << "ba" << -1;
        QTest::newRow("pattern longer") << "abcd"
                                        << "abc" << -1;
        QTest::newRow("empty pattern") << ""
                                       << "anything" << 0;
        QTest::newRow("empty both") << ""
                                    << "" << 0;
        QTest::newRow("empty candidate") << "a"
                                         << "" << -1;
    }

    void scores()
    {
        QFETCH(QString, pattern);
        QFETCH(QString, candidate);
        QFETCH(int, score);
        QCOMPARE(fuzzy::score(pattern, candidate), score);
    }

    void caseRules()
    {
        QCOMPARE(fuzzy::score("MAIN", "src/main.cpp"), -1);
        QCOMPARE(fuzzy::scoreNoCase("MAIN", "src/Main.cpp"), 48);
        QCOMPARE(fuzzy::scoreNoCase("", "X"), 0);
    }

    void singleCharacterGetsNoContiguousBonus()
    {
        // 9 for a word start, nothing for being contiguous.
        QCOMPARE(fuzzy::score("m", "src/main"), 9);
    }

    void lengthPenaltyStepsEverySixteen()
    {
        const QString fifteen = "a" + QString(14, u'z');
        const QString sixteen = "a" + QString(15, u'z');
        const QString thirtyOne = "a" + QString(30, u'z');
        QCOMPARE(fuzzy::score("a", fifteen) - fuzzy::score("a", sixteen), 1);
        QCOMPARE(fuzzy::score("a", sixteen), fuzzy::score("a", thirtyOne));
    }
};

QTEST_GUILESS_MAIN(TestFuzzy)
#include "tst_fuzzy.moc"
