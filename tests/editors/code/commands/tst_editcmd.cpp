#include "editors/code/codeeditor.h"
#include "editors/code/codeeditorsettingssource.h"
#include "editors/code/commands/editcmd.h"
#include "editors/code/sci.h"

#include <QtTest>

namespace {

using Sci = QsciScintillaBase;

long sendTo(CodeEditor &e, unsigned int m, long w = 0, long l = 0)
{
    return sci::send(&e, m, w, l);
}

QString selection(const CodeEditor &e)
{
    int sl = 0, sc = 0, el = 0, ec = 0;
    e.selectionLineColumns(&sl, &sc, &el, &ec);
    return QStringLiteral("%1:%2-%3:%4").arg(sl).arg(sc).arg(el).arg(ec);
}

} // namespace

class TestEditCmd : public QObject
{
    Q_OBJECT

private slots:
    void init() { CodeEditorSettingsSource::instance().setSettings(CodeEditorSettings{}); }

    void sortWholeDocumentKeepsFinalBreak()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("pear\napple\nfig\n"));
        editcmd::sortLines(&e, true);
        QCOMPARE(e.allText(), QStringLiteral("apple\nfig\npear\n"));
        QVERIFY(!e.hasSelection());
        // One undo step brings everything back.
        sendTo(e, Sci::SCI_UNDO);
        QCOMPARE(e.allText(), QStringLiteral("pear\napple\nfig\n"));
    }

    void sortSelectionEndingAtColumnZero()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("z\ny\nx\nd\nc\nb\na\n"));
        e.selectRange(3, 0, 6, 0);
        editcmd::sortLines(&e, true);
        QCOMPARE(e.allText(), QStringLiteral("z\ny\nx\nb\nc\nd\na\n"));
        QCOMPARE(selection(e), QStringLiteral("3:0-5:1"));
    }

    void sortIgnoresCase()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("b\nB\na"));
        editcmd::sortLines(&e, true);
        QVERIFY(e.allText() == QStringLiteral("a\nb\nB")
                || e.allText() == QStringLiteral("a\nB\nb"));
        editcmd::sortLines(&e, false);
        QVERIFY(e.allText().endsWith(QStringLiteral("\na")));
    }

    void lineTransforms_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::newRow("reverse") << "reverse"
                                 << "a\nb\nc\n"
                                 << "c\nb\na\n";
        QTest::newRow("duplicates exact") << "dedup"
                                          << "x\nx \nX\nx\n"
                                          << "x\nx \nX\n";
        QTest::newRow("blank lines") << "blank"
                                     << "a\n \t\nb\n\nc"
                                     << "a\nb\nc";
        QTest::newRow("trailing") << "trailing"
                                  << "a \t\nb\u00a0\n"
                                  << "a\nb\n";
        QTest::newRow("leading") << "leading"
                                 << "  a\n\tb\n"
                                 << "a\nb\n";
        QTest::newRow("simplify") << "simplify"
                                  << "  a   b  \n"
                                  << "a b\n";
        QTest::newRow("tabs") << "tabs"
                              << "a\tb\n\tc\n"
                              << "a   b\n    c\n";
        QTest::newRow("to tabs") << "totabs"
                                 << "      a\n  \tb\n"
                                 << "\t  a\n\tb\n";
        QTest::newRow("crlf kept") << "reverse"
                                   << "a\r\nb\r\n"
                                   << "b\r\na\r\n";
    }

    void lineTransforms()
    {
        QFETCH(QString, command);
        QFETCH(QString, before);
        QFETCH(QString, after);
        CodeEditor e;
        sendTo(e, Sci::SCI_SETTABWIDTH, 4);
        e.setAllText(before);
        if (command == "reverse")
            editcmd::reverseLines(&e);
        else if (command == "dedup")
            editcmd::removeDuplicateLines(&e);
        else if (command == "blank")
            editcmd::removeBlankLines(&e);
        else if (command == "trailing")
            editcmd::trimTrailingWhitespace(&e);
        else if (command == "leading")
            editcmd::trimLeadingWhitespace(&e);
        else if (command == "simplify")
            editcmd::simplifyWhitespace(&e);
        else if (command == "tabs")
            editcmd::tabsToSpaces(&e);
        else if (command == "totabs")
            editcmd::leadingSpacesToTabs(&e);
        QCOMPARE(e.allText(), after);
    }

    void emptyDocumentIsLeftAlone()
    {
        CodeEditor e;
        editcmd::sortLines(&e, true);
        editcmd::reverseLines(&e);
        QCOMPARE(e.allText(), QString());
        QVERIFY(!sendTo(e, Sci::SCI_CANUNDO));
    }

    void readOnlyIsLeftAlone()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("b\na\n"));
        sendTo(e, Sci::SCI_SETREADONLY, 1);
        e.selectRange(0, 0, 0, 1);
        editcmd::sortLines(&e, true);
        editcmd::toUpperCase(&e);
        editcmd::joinLines(&e);
        editcmd::toggleLineComment(&e, QStringLiteral("#"));
        QCOMPARE(e.allText(), QStringLiteral("b\na\n"));
        QCOMPARE(e.selectedText(), QStringLiteral("b"));
    }

    void numberLinesWithPadding()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("a\nb\nc\n"));
        textxform::NumberingOptions options;
        options.start = 8;
        options.step = 1;
        options.zeroFill = true;
        options.separator = QStringLiteral(") ");
        editcmd::numberLines(&e, options);
        QCOMPARE(e.allText(), QStringLiteral("08) a\n09) b\n10) c\n"));
    }

    void joinLines()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("one  \n  two\nthree"));
        editcmd::joinLines(&e);
        QCOMPARE(e.allText(), QStringLiteral("one  two\nthree"));
        int line = -1, column = -1;
        e.caretLineColumn(&line, &column);
        QCOMPARE(line, 0);
        QCOMPARE(column, 8);

        e.setAllText(QStringLiteral("first\n\nlast"));
        e.goToLineColumn(0, 2);
        editcmd::joinLines(&e);
        QCOMPARE(e.allText(), QStringLiteral("first\nlast"));

        // The last line has nothing to join with.
        e.setAllText(QStringLiteral("a\nb"));
        e.goToLineColumn(1, 0);
        editcmd::joinLines(&e);
        QCOMPARE(e.allText(), QStringLiteral("a\nb"));
    }

    void caseCommands()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("straße\nsecond"));
        e.selectRange(0, 0, 0, 6);
        editcmd::toUpperCase(&e);
        QCOMPARE(e.allText(), QStringLiteral("STRASSE\nsecond"));
        QCOMPARE(e.selectedText(), QStringLiteral("STRASSE"));

        e.goToLineColumn(1, 3);
        editcmd::swapCase(&e);
        QCOMPARE(e.allText(), QStringLiteral("strasse\nSECOND"));
        int line = -1, column = -1;
        e.caretLineColumn(&line, &column);
        QCOMPARE(line, 1);
        QCOMPARE(column, 0);

        e.setAllText(QStringLiteral("hello wORLD it's"));
        editcmd::toTitleCase(&e);
        QCOMPARE(e.allText(), QStringLiteral("Hello World It's"));
    }

    void nameStyleAtCaret()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("x = fooBarBaz + 1"));
        e.goToLineColumn(0, 13); // right after the name
        QVERIFY(editcmd::convertNameStyle(&e, 2));
        QCOMPARE(e.allText(), QStringLiteral("x = foo_bar_baz + 1"));
        QCOMPARE(e.selectedText(), QStringLiteral("foo_bar_baz"));

        e.setAllText(QStringLiteral("a  b"));
        e.goToLineColumn(0, 2);
        QVERIFY(!editcmd::convertNameStyle(&e, 0));
        QCOMPARE(e.allText(), QStringLiteral("a  b"));
    }

    void nameStyleCountsSurrogatePairsOnce()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("😀 my_name"));
        e.goToLineColumn(0, 4); // inside the name, after the emoji and the blank
        QVERIFY(editcmd::convertNameStyle(&e, 1));
        QCOMPARE(e.allText(), QStringLiteral("😀 MyName"));
    }

    void lineComment()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("  // a\n\n    //b\n"));
        e.selectRange(0, 0, 3, 0);
        editcmd::toggleLineComment(&e, QStringLiteral("//"));
        QCOMPARE(e.allText(), QStringLiteral("  a\n\n    b\n"));
        QCOMPARE(selection(e), QStringLiteral("0:0-2:5"));

        e.setAllText(QStringLiteral("// a\nb\n"));
        e.selectRange(0, 0, 1, 1);
        editcmd::toggleLineComment(&e, QStringLiteral("//"));
        QCOMPARE(e.allText(), QStringLiteral("// // a\n// b\n"));

        // Blank lines only: nothing to decide on.
        e.setAllText(QStringLiteral("  \n"));
        editcmd::toggleLineComment(&e, QStringLiteral("#"));
        QCOMPARE(e.allText(), QStringLiteral("  \n"));
    }

    void blockCommentRoundTrip()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("x\n    call();\ny"));
        e.goToLineColumn(1, 3);
        editcmd::toggleBlockComment(&e, QStringLiteral("/*"), QStringLiteral("*/"));
        QCOMPARE(e.allText(), QStringLiteral("x\n    /* call(); */\ny"));
        e.goToLineColumn(1, 0);
        editcmd::toggleBlockComment(&e, QStringLiteral("/*"), QStringLiteral("*/"));
        QCOMPARE(e.allText(), QStringLiteral("x\n    call();\ny"));
    }

    void lineCommands()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("a\nb\nc"));
        e.goToLineColumn(1, 0);
        editcmd::moveLinesUp(&e);
        QCOMPARE(e.allText(), QStringLiteral("b\na\nc"));
        editcmd::duplicateLine(&e);
        QCOMPARE(e.allText(), QStringLiteral("b\nb\na\nc"));
        editcmd::deleteLine(&e);
        QCOMPARE(e.allText(), QStringLiteral("b\na\nc"));
    }

    void codePoints()
    {
        QCOMPARE(editcmd::codePointCount(QStringLiteral("a😀b")), 3);
        QCOMPARE(editcmd::swapCaseText(QStringLiteral("aB1")), QStringLiteral("Ab1"));
    }
};

QTEST_MAIN(TestEditCmd)
#include "tst_editcmd.moc"
