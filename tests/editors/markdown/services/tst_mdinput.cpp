#include "editors/markdown/services/mdinput.h"

#include <QtTest>

class TestMdinput : public QObject
{
    Q_OBJECT

private slots:
    void rules_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QString>("replacement");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("extra");

        QTest::newRow("heading on its first letter") << "# T"
                                                     << "T" << 5 << 0 << 3 << "T" << 1 << "";
        QTest::newRow("heading level 3") << "   ### x"
                                         << "x" << 5 << 0 << 8 << "x" << 3 << "";
        QTest::newRow("heading not on the space") << "# "
                                                  << " " << 0 << 0 << 0 << "" << 0 << "";
        QTest::newRow("seven hashes") << "####### T"
                                      << "T" << 0 << 0 << 0 << "" << 0 << "";
        QTest::newRow("four spaces before") << "    # T"
                                            << "T" << 0 << 0 << 0 << "" << 0 << "";
        QTest::newRow("bullet") << "- "
                                << " " << 6 << 0 << 2 << "" << 0 << "";
        QTest::newRow("ordered with parenthesis") << "1) "
                                                  << " " << 7 << 0 << 3 << "" << 1 << "";
        QTest::newRow("ordered twelve") << "12. "
                                        << " " << 7 << 0 << 4 << "" << 12 << "";
        QTest::newRow("quotation") << "> "
                                   << " " << 8 << 0 << 2 << "" << 0 << "";
        QTest::newRow("ticked task") << "- [x] "
                                     << " " << 9 << 0 << 6 << "" << 1 << "";
        QTest::newRow("open task") << "[ ] "
                                   << " " << 9 << 0 << 4 << "" << 0 << "";
        QTest::newRow("bullet on a letter") << "- a"
                                            << "a" << 6 << 0 << 3 << "a" << 0 << "";
        QTest::newRow("tab typed") << "-\t"
                                   << "\t" << 0 << 0 << 0 << "" << 0 << "";

        QTest::newRow("rule of hyphens") << "---"
                                         << "\n"
                                         << 13 << 0 << 3 << "" << 0 << "";
        QTest::newRow("rule of asterisks") << "*****"
                                           << "\r" << 13 << 0 << 5 << "" << 0 << "";
        QTest::newRow("rule of underscores") << "___"
                                             << "\n"
                                             << 13 << 0 << 3 << "" << 0 << "";
        QTest::newRow("fence with language") << "```python"
                                             << "\n"
                                             << 10 << 0 << 9 << "" << 0 << "python";
        QTest::newRow("tilde fence") << "~~~"
                                     << "\n"
                                     << 10 << 0 << 3 << "" << 0 << "";
        QTest::newRow("fence with a space") << "``` python"
                                            << "\n"
                                            << 0 << 0 << 0 << "" << 0 << "";
        QTest::newRow("enter on a heading") << "# T"
                                            << "\n"
                                            << 0 << 0 << 0 << "" << 0 << "";

        QTest::newRow("link") << QString::fromUtf8("ver [site](endereço)") << ")" << 11 << 4 << 16
                              << "site" << 0 << QString::fromUtf8("endereço");
        QTest::newRow("image") << "![foto]( a.png )"
                               << ")" << 12 << 0 << 16 << "foto" << 0 << "a.png";
        QTest::newRow("blank destination") << "[x](   )"
                                           << ")" << 0 << 0 << 0 << "" << 0 << "";

        QTest::newRow("bold") << "um **forte**"
                              << "*" << 1 << 3 << 9 << "forte" << 0 << "";
        QTest::newRow("italic") << "a *b*"
                                << "*" << 2 << 2 << 3 << "b" << 0 << "";
        QTest::newRow("underscore inside a word") << "nome_de_arquivo_"
                                                  << "_" << 0 << 0 << 0 << "" << 0 << "";
        QTest::newRow("underscore italic") << "um _teste_"
                                           << "_" << 2 << 3 << 7 << "teste" << 0 << "";
        QTest::newRow("underscore bold") << "__x__"
                                         << "_" << 1 << 0 << 5 << "x" << 0 << "";
        QTest::newRow("code") << "use `x`"
                              << "`" << 4 << 4 << 3 << "x" << 0 << "";
        QTest::newRow("strike") << "~~riscado~~"
                                << "~" << 3 << 0 << 11 << "riscado" << 0 << "";
        QTest::newRow("single tilde") << "a ~b~"
                                      << "~" << 0 << 0 << 0 << "" << 0 << "";
        QTest::newRow("blank content") << "** **"
                                       << "*" << 0 << 0 << 0 << "" << 0 << "";
        QTest::newRow("nearest opening wins") << "*a* *b*"
                                              << "*" << 2 << 4 << 3 << "b" << 0 << "";
        QTest::newRow("longer run is skipped") << "***a*"
                                               << "*" << 0 << 0 << 0 << "" << 0 << "";
        QTest::newRow("other character") << "**a**x"
                                         << "x" << 0 << 0 << 0 << "" << 0 << "";
        QTest::newRow("empty text") << ""
                                    << "*" << 0 << 0 << 0 << "" << 0 << "";
    }
    void rules()
    {
        QFETCH(QString, text);
        QFETCH(QString, typed);
        QFETCH(int, kind);
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QString, replacement);
        QFETCH(int, number);
        QFETCH(QString, extra);
        const mdinput::Rule r = mdinput::matchRule(text, typed.at(0));
        QCOMPARE(r.kind, kind);
        if (kind == mdinput::None)
            return;
        QCOMPARE(r.start, start);
        QCOMPARE(r.length, length);
        QCOMPARE(r.start + r.length, int(text.size()));
        QCOMPARE(r.text, replacement);
        QCOMPARE(r.number, number);
        QCOMPARE(r.extra, extra);
    }

    void openingRuns()
    {
        QCOMPARE(mdinput::findOpeningRun("x **a** **b**", u'*', 2), 8);
        QCOMPARE(mdinput::findOpeningRun("a*", u'*', 1), -1);
        QCOMPARE(mdinput::findOpeningRun("*a**", u'*', 1), -1);
    }
};

QTEST_GUILESS_MAIN(TestMdinput)
#include "tst_mdinput.moc"
