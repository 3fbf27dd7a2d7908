#include "codeintel/editorconfig/indentation.h"

#include <QtTest>

namespace {

// Lines indented by the given widths, one statement each.
QString indented(const QList<int> &widths)
{
    QString text;
    for (int w : widths)
        text += QString(w, u' ') + QStringLiteral("x\n");
    return text;
}

} // namespace

class TestIndentation : public QObject
{
    Q_OBJECT

private slots:
    void guess_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("detected");
        QTest::addColumn<bool>("tabs");
        QTest::addColumn<int>("width");
        QTest::newRow("empty") << "" << false << false << 0;
        QTest::newRow("no indented line") << "a\nb\n\n   \nc\n" << false << false << 0;
        QTest::newRow("mostly tabs") << "a\n\tb\n\tc\n\t\td\n  e\n" << true << true << 0;
        QTest::newRow("four with some eights")
            << indented({0, 4, 8, 4, 0, 4, 0, 8, 0}) << true << false << 4;
        QTest::newRow("two") << "a {\n  b {\n    c\n  }\n}\n" << true << false << 2;
        QTest::newRow("four with one stray two")
            << indented({0, 4, 8, 4, 0, 4, 0, 4, 8, 4, 6}) << true << false << 4;
        QTest::newRow("three") << indented({0, 3, 6, 3, 0}) << true << false << 3;
        QTest::newRow("eight") << indented({0, 8, 0, 8, 16, 8}) << true << false << 8;
        QTest::newRow("only block comment lines") << "/*\n * a\n * b\n */\n" << false << false << 0;
        QTest::newRow("comment stars ignored") << "/*\n * x\n * y\n */\nf() {\n    g();\n}\n"
                                               << true << false << 4;
        QTest::newRow("blank lines do not break") << "a:\n    b\n\n        \n    c\n  d\n"
                                                  << true << false << 2;
        QTest::newRow("change of seventeen not counted")
            << indented({0, 17, 0}) << false << false << 0;
        QTest::newRow("space then tab resets") << "a\n  \tb\n    c\n" << false << false << 0;
        QTest::newRow("crlf lines") << "a\r\n    b\r\n\r\n        c\r\n" << true << false << 4;
        QTest::newRow("three-fifths is not enough")
            << indented({0, 4, 0, 4, 0, 2, 0}) << true << false << 2;
    }

    void guess()
    {
        QFETCH(QString, text);
        QFETCH(bool, detected);
        QFETCH(bool, tabs);
        QFETCH(int, width);
        const editorconfig::IndentGuess g = editorconfig::detectIndentation(text, 10000, 1048576);
        QCOMPARE(g.detected, detected);
        QCOMPARE(g.useTabs, tabs);
        QCOMPARE(g.width, width);
    }

    void limits()
    {
        const QString text = QStringLiteral("a\nb\nc\n\td\n");
        QVERIFY(!editorconfig::detectIndentation(text, 3, 1048576).detected);
        QVERIFY(!editorconfig::detectIndentation(text, 10000, 6).detected);
        QVERIFY(editorconfig::detectIndentation(text, 4, 1048576).detected);
        // The line cut by the character limit still counts as far as it goes.
        QVERIFY(editorconfig::detectIndentation(text, 10000, 7).detected);
    }

    void cleanForSave_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("trim");
        QTest::addColumn<bool>("finalNewline");
        QTest::addColumn<QString>("eol");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blanks before lf") << "a  \nb\n"
                                          << true << false << "\n"
                                          << "a\nb\n";
        QTest::newRow("tab before crlf") << "a\t\r\nb\r\n"
                                         << true << false << "\r\n"
                                         << "a\r\nb\r\n";
        QTest::newRow("end of text") << "a \nb  " << true << false << "\n"
                                     << "a\nb";
        QTest::newRow("inner blanks stay") << "a  b\n"
                                           << true << false << "\n"
                                           << "a  b\n";
        QTest::newRow("blanks before lone cr stay") << "a  \rb" << true << false << "\r"
                                                    << "a  \rb";
        QTest::newRow("final crlf") << "a" << false << true << "\r\n"
                                    << "a\r\n";
        QTest::newRow("ends in lf") << "a\n"
                                    << false << true << "\r\n"
                                    << "a\n";
        QTest::newRow("empty stays") << "" << true << true << "\n"
                                     << "";
        QTest::newRow("blanks only become empty") << "   " << true << true << "\n"
                                                  << "";
        QTest::newRow("default eol") << "a" << false << true << ""
                                     << "a\n";
        QTest::newRow("cr counts with cr eol") << "a\r" << false << true << "\r"
                                               << "a\r";
        QTest::newRow("cr does not count with lf eol") << "a\r" << false << true << "\n"
                                                       << "a\r\n";
        QTest::newRow("both off") << "a  " << false << false << "\n"
                                  << "a  ";
        QTest::newRow("trim then final") << "a  " << true << true << "\n"
                                         << "a\n";
    }

    void cleanForSave()
    {
        QFETCH(QString, text);
        QFETCH(bool, trim);
        QFETCH(bool, finalNewline);
        QFETCH(QString, eol);
        QFETCH(QString, expected);
        const QString once = editorconfig::cleanForSave(text, trim, finalNewline, eol);
        QCOMPARE(once, expected);
        QCOMPARE(editorconfig::cleanForSave(once, trim, finalNewline, eol), once);
    }
};

QTEST_GUILESS_MAIN(TestIndentation)
#include "tst_indentation.moc"
