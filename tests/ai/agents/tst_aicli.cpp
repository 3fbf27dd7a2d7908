#include "ai/agents/aicli.h"

#include <QtTest>

class TestAiCli : public QObject
{
    Q_OBJECT

private slots:
    void split_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("plain") << "a  b c" << QStringList{"a", "b", "c"};
        QTest::newRow("quoted blank") << "run \"a b\" c" << QStringList{"run", "a b", "c"};
        QTest::newRow("empty quotes") << "x \"\" y" << QStringList{"x", "", "y"};
        QTest::newRow("inner quotes")
            << "\".read '{arquivo}'\"" << QStringList{".read '{arquivo}'"};
        QTest::newRow("tab is ordinary") << "a\tb" << QStringList{"a\tb"};
        QTest::newRow("glued") << "pre\"mid dle\"post" << QStringList{"premid dlepost"};
        QTest::newRow("blank only") << "   " << QStringList{};
    }

    void split()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, words);
        QCOMPARE(aicli::splitCommandLine(line), words);
    }
};

QTEST_GUILESS_MAIN(TestAiCli)
#include "tst_aicli.moc"
