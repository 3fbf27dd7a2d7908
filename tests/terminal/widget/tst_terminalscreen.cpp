// The screen model and the control sequence parser of the terminal, fed with byte tables.
#include "app/config/appconfig.h"
#include "terminal/widget/terminalwidget.h"

#include <QRandomGenerator>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray esc(const char *text)
{
    QByteArray b(text);
    b.replace("ESC", "\x1b");
    b.replace("BEL", "\x07");
    return b;
}

const TerminalCell &cell(TerminalWidget &w, int row, int col)
{
    return w.screenLine(row)[static_cast<size_t>(col)];
}

QString rowText(TerminalWidget &w, int row)
{
    const qint64 index = w.altScreen ? row : qint64(w.lines.size()) - w.rows + row;
    QString t = w.lineText(index, false);
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

} // namespace

class TestTerminalScreen : public QObject
{
    Q_OBJECT

    QTemporaryDir m_profile;

private slots:
    void initTestCase()
    {
        QVERIFY(m_profile.isValid());
        qputenv("ORVELLE_PROFILE_DIR", m_profile.path().toLocal8Bit());
        AppConfig::instance().setTerminalShellIntegration(true);
    }

    void cursorMoves_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::newRow("text") << QByteArray("abc") << 0 << 3;
        QTest::newRow("CUP") << esc("ESC[5;10H") << 4 << 9;
        QTest::newRow("CUP no params") << esc("ESC[5;10HESC[H") << 0 << 0;
        QTest::newRow("CUP empty first") << esc("ESC[;5H") << 0 << 4;
        QTest::newRow("CUP one param") << esc("ESC[5H") << 4 << 0;
        QTest::newRow("CUF clamps at 9999") << esc("ESC[99999C") << 0 << 79;
        QTest::newRow("CUU clamps") << esc("ESC[3;3HESC[10A") << 0 << 2;
        QTest::newRow("CUD") << esc("ESC[2B") << 2 << 0;
        QTest::newRow("CUB") << esc("abcdESC[2D") << 0 << 2;
        QTest::newRow("CNL") << esc("abcESC[2E") << 2 << 0;
        QTest::newRow("CPL") << esc("ESC[5;5HESC[2F") << 2 << 0;
        QTest::newRow("CHA") << esc("ESC[7G") << 0 << 6;
        QTest::newRow("HPA grave") << esc("ESC[7`") << 0 << 6;
        QTest::newRow("VPA") << esc("abESC[4d") << 3 << 2;
        QTest::newRow("tab") << QByteArray("a\tb") << 0 << 9;
        QTest::newRow("tab at the end") << esc("ESC[78G\t") << 0 << 79;
        QTest::newRow("backspace") << QByteArray("ab\b") << 0 << 1;
        QTest::newRow("CR LF") << QByteArray("abc\r\nd") << 1 << 1;
        QTest::newRow("LF keeps column") << QByteArray("abc\n") << 1 << 3;
        QTest::newRow("save restore ESC 7 8") << esc("ESC[3;4HESC7ESC[HESC8") << 2 << 3;
        QTest::newRow("save restore CSI s u") << esc("ESC[3;4HESC[sESC[HESC[u") << 2 << 3;
        QTest::newRow("reverse index at top scrolls") << esc("ESCM") << 0 << 0;
        QTest::newRow("reverse index moves up") << esc("ESC[3;1HESCM") << 1 << 0;
        QTest::newRow("scroll region homes") << esc("ESC[5;5HESC[2;10r") << 0 << 0;
        QTest::newRow("private marker ignored") << esc("ESC[>5C") << 0 << 0;
        QTest::newRow("charset designator swallowed") << esc("ESC(Bx") << 0 << 1;
        QTest::newRow("ESC E does nothing") << esc("ESCE") << 0 << 0;
    }
    void cursorMoves()
    {
        QFETCH(QByteArray, input);
        QFETCH(int, row);
        QFETCH(int, col);
        TerminalWidget w;
        w.feed(input);
        QCOMPARE(w.cursorRow, row);
        QCOMPARE(w.cursorCol, col);
    }

    void erasing_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QString>("row0");
        QTest::addColumn<QString>("row1");
        QTest::newRow("EL 0") << esc("abcdef\rESC[3CESC[K") << "abc"
                              << "";
        QTest::newRow("EL 1") << esc("abcdef\rESC[3CESC[1K") << "    ef"
                              << "";
        QTest::newRow("EL 2") << esc("abcdef\rESC[3CESC[2K") << ""
                              << "";
        QTest::newRow("ED 0") << esc("abc\r\ndef\r\nghiESC[1;2HESC[J") << "a"
                              << "";
        QTest::newRow("ED 1") << esc("abc\r\ndef\r\nghiESC[2;2HESC[1J") << ""
                              << "  f";
        QTest::newRow("ED 2") << esc("abc\r\ndefESC[2J") << ""
                              << "";
        QTest::newRow("ED with ?") << esc("abc\r\ndefESC[?2J") << ""
                                   << "";
        QTest::newRow("ICH") << esc("abcdef\rESC[2@") << "  abcdef"
                             << "";
        QTest::newRow("DCH") << esc("abcdef\rESC[2P") << "cdef"
                             << "";
        QTest::newRow("ECH") << esc("abcdef\rESC[2X") << "  cdef"
                             << "";
        QTest::newRow("IL") << esc("abc\r\ndefESC[1;1HESC[L") << ""
                            << "abc";
        QTest::newRow("DL") << esc("abc\r\ndefESC[1;1HESC[M") << "def"
                            << "";
        QTest::newRow("SU") << esc("abc\r\ndefESC[S") << "def"
                            << "";
        QTest::newRow("SD") << esc("abc\r\ndefESC[T") << ""
                            << "abc";
        QTest::newRow("full reset") << esc("abc\r\ndefESCcx") << "x"
                                    << "";
    }
    void erasing()
    {
        QFETCH(QByteArray, input);
        QFETCH(QString, row0);
        QFETCH(QString, row1);
        TerminalWidget w;
        w.feed(input);
        QCOMPARE(rowText(w, 0), row0);
        QCOMPARE(rowText(w, 1), row1);
    }

    void erasePaintsWithThePenBackground()
    {
        TerminalWidget w;
        w.feed(esc("ESC[44mESC[2K"));
        const TerminalCell &c = cell(w, 0, 5);
        QCOMPARE(c.bg, TerminalWidget::paletteColor(4));
        QVERIFY(!(c.attrs & TerminalCell::DefaultBg));
        QVERIFY(c.attrs & TerminalCell::DefaultFg);
    }

    void scrollRegion()
    {
        TerminalWidget w;
        w.feed(esc("ESC[1;1Htop"));
        w.feed(esc("ESC[2;4r"));
        w.feed(esc("ESC[2;1Hr2\r\nr3\r\nr4\r\nr5"));
        QCOMPARE(rowText(w, 0), QStringLiteral("top"));
        QCOMPARE(rowText(w, 1), QStringLiteral("r3"));
        QCOMPARE(rowText(w, 2), QStringLiteral("r4"));
        QCOMPARE(rowText(w, 3), QStringLiteral("r5"));
        QCOMPARE(w.lines.size(), size_t(24));
        QCOMPARE(w.droppedLines, 0);
    }

    void sgr_data()
    {
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<uint>("fg");
        QTest::addColumn<uint>("bg");
        QTest::addColumn<int>("attrs");
        const int defaults = TerminalCell::DefaultFg | TerminalCell::DefaultBg;
        QTest::newRow("bold red") << esc("ESC[1;31mA") << 0xffcd0000u << 0xff1e1e1eu
                                  << (TerminalCell::Bold | TerminalCell::DefaultBg);
        QTest::newRow("truecolour colon") << esc("ESC[38:2:10:20:30mA") << 0xff0a141eu
                                          << 0xff1e1e1eu << int(TerminalCell::DefaultBg);
        QTest::newRow("truecolour colon with space id")
            << esc("ESC[38:2::10:20:30mA") << 0xff0a141eu << 0xff1e1e1eu
            << int(TerminalCell::DefaultBg);
        QTest::newRow("truecolour semicolons") << esc("ESC[38;2;10;20;30mA") << 0xff0a141eu
                                               << 0xff1e1e1eu << int(TerminalCell::DefaultBg);
        QTest::newRow("256 cube") << esc("ESC[38;5;196mA") << 0xffff0000u << 0xff1e1e1eu
                                  << int(TerminalCell::DefaultBg);
        QTest::newRow("256 grey background")
            << esc("ESC[48;5;232mA") << 0xffccccccu << 0xff080808u << int(TerminalCell::DefaultFg);
        QTest::newRow("256 colon")
            << esc("ESC[48:5:21mA") << 0xffccccccu << 0xff0000ffu << int(TerminalCell::DefaultFg);
        QTest::newRow("index missing")
            << esc("ESC[38;5mA") << 0xffccccccu << 0xff1e1e1eu << defaults;
        QTest::newRow("underline colon") << esc("ESC[4:3mA") << 0xffccccccu << 0xff1e1e1eu
                                         << (TerminalCell::Underline | defaults);
        QTest::newRow("underline colon off")
            << esc("ESC[4mESC[4:0mA") << 0xffccccccu << 0xff1e1e1eu << defaults;
        QTest::newRow("bold colon ignored")
            << esc("ESC[1:2mA") << 0xffccccccu << 0xff1e1e1eu << defaults;
        QTest::newRow("empty resets")
            << esc("ESC[1;7;31mESC[mA") << 0xffccccccu << 0xff1e1e1eu << defaults;
        QTest::newRow("inverse") << esc("ESC[7mA") << 0xffccccccu << 0xff1e1e1eu
                                 << (TerminalCell::Inverse | defaults);
        QTest::newRow("bright") << esc("ESC[91;102mA") << 0xffff0000u << 0xff00ff00u << 0;
        QTest::newRow("default fg again")
            << esc("ESC[31;39mA") << 0xffccccccu << 0xff1e1e1eu << defaults;
        QTest::newRow("default bg again")
            << esc("ESC[41;49mA") << 0xffccccccu << 0xff1e1e1eu << defaults;
        QTest::newRow("blue is the dimmed one")
            << esc("ESC[34mA") << 0xff244fbfu << 0xff1e1e1eu << int(TerminalCell::DefaultBg);
        QTest::newRow("split across calls") << esc("ESC[3") + QByteArray("1mA") << 0xffcd0000u
                                            << 0xff1e1e1eu << int(TerminalCell::DefaultBg);
    }
    void sgr()
    {
        QFETCH(QByteArray, input);
        QFETCH(uint, fg);
        QFETCH(uint, bg);
        QFETCH(int, attrs);
        TerminalWidget w;
        if (QByteArray(QTest::currentDataTag()) == "split across calls") {
            w.feed(esc("ESC[3"));
            w.feed("1mA");
        } else {
            w.feed(input);
        }
        const TerminalCell &c = cell(w, 0, 0);
        QCOMPARE(c.ch, char32_t('A'));
        QCOMPARE(c.attrs, quint8(attrs));
        if (!(c.attrs & TerminalCell::DefaultFg))
            QCOMPARE(c.fg, fg);
        if (!(c.attrs & TerminalCell::DefaultBg))
            QCOMPARE(c.bg, bg);
    }

    void sgrStopsAtThirtyTwoParameters()
    {
        TerminalWidget w;
        QByteArray seq = "\x1b[";
        for (int i = 0; i < 32; ++i)
            seq += "0;";
        seq += "31;1mA";
        w.feed(seq);
        QCOMPARE(cell(w, 0, 0).attrs, quint8(TerminalCell::DefaultFg | TerminalCell::DefaultBg));
    }

    void palette()
    {
        QCOMPARE(TerminalWidget::paletteColor(-3), 0xff000000u);
        QCOMPARE(TerminalWidget::paletteColor(16), 0xff000000u);
        QCOMPARE(TerminalWidget::paletteColor(231), 0xffffffffu);
        QCOMPARE(TerminalWidget::paletteColor(17), 0xff00005fu);
        QCOMPARE(TerminalWidget::paletteColor(255), 0xffeeeeeeu);
        QCOMPARE(TerminalWidget::paletteColor(300), 0xffccccccu);
    }

    void wrapping()
    {
        TerminalWidget w;
        w.feed(QByteArray(80, 'x'));
        QCOMPARE(w.cursorCol, 79);
        QVERIFY(w.wrapPending);
        w.feed("y");
        QCOMPARE(w.cursorRow, 1);
        QCOMPARE(w.cursorCol, 1);
        QCOMPARE(cell(w, 1, 0).ch, char32_t('y'));
    }

    void wideCharacters()
    {
        TerminalWidget w;
        w.feed(QStringLiteral("漢").toUtf8());
        QVERIFY(cell(w, 0, 0).attrs & TerminalCell::Wide);
        QVERIFY(cell(w, 0, 1).attrs & TerminalCell::WideTail);
        QCOMPARE(w.cursorCol, 2);
        // On the last column a wide character goes to the next line.
        w.feed(esc("ESC[1;80HzESC[1;80H") + QStringLiteral("字").toUtf8());
        QCOMPARE(cell(w, 0, 79).ch, char32_t('z'));
        QCOMPARE(cell(w, 1, 0).ch, char32_t(0x5B57));
        QCOMPARE(w.cursorRow, 1);
        QCOMPARE(w.cursorCol, 2);
    }

    void combiningAndEmoji()
    {
        TerminalWidget w;
        w.feed(QByteArray("e\xCC\x81"));
        QCOMPARE(cell(w, 0, 0).ch, char32_t(0xE9));
        QCOMPARE(w.cursorCol, 1);
        w.feed(QByteArray("\r\n\xCC\x81"));
        QCOMPARE(cell(w, 1, 0).ch, char32_t(' '));
        w.feed(QByteArray("\r\n\xE2\x9D\xA4\xEF\xB8\x8F"));
        QCOMPARE(cell(w, 2, 0).ch, char32_t(0x2764));
        QVERIFY(cell(w, 2, 0).attrs & TerminalCell::Wide);
        QVERIFY(cell(w, 2, 1).attrs & TerminalCell::WideTail);
        QCOMPARE(w.cursorCol, 2);
        w.feed(QByteArray("\r\nA\xEF\xB8\x8F"));
        QVERIFY(!(cell(w, 3, 0).attrs & TerminalCell::Wide));
        QCOMPARE(w.cursorCol, 1);
    }

    void utf8Errors()
    {
        TerminalWidget w;
        w.feed(QByteArray("\xC3\xA9|\xC3"
                          "A|\xA9"));
        QCOMPARE(rowText(w, 0), QStringLiteral("é|A|\uFFFD"));
    }

    void scrollbackBoundAndTrim()
    {
        TerminalWidget w;
        w.feed("abc\r\n");
        for (int i = 0; i < 30; ++i)
            w.feed("\r\n");
        QCOMPARE(w.lines.front().size(), size_t(3));
        w.feed(esc("ESC[41m  ESC[0m\r\n"));
        for (int i = 0; i < 30; ++i)
            w.feed("\r\n");
        bool coloured = false;
        for (const TerminalLine &l : w.lines)
            coloured = coloured || (l.size() == 2 && !(l[0].attrs & TerminalCell::DefaultBg));
        QVERIFY(coloured);
        for (int i = 0; i < 5000; ++i)
            w.feed("line\r\n");
        QCOMPARE(w.lines.size(), size_t(4024));
        const qint64 lineFeeds = 1 + 30 + 1 + 30 + 5000;
        const qint64 total = 24 + lineFeeds - 23;
        QCOMPARE(w.droppedLines + qint64(w.lines.size()), total);
    }

    void droppedLinesMoveSelectionAndHits()
    {
        TerminalWidget w;
        w.scrollbackLimit = 10;
        for (int i = 0; i < 34; ++i)
            w.feed(QByteArray("hit ") + QByteArray::number(i) + "\r\n");
        QCOMPARE(w.lines.size(), size_t(34));
        const qint64 dropped = w.droppedLines;
        w.searchQuery = QStringLiteral("hit");
        w.openFind();
        const int before = w.searchMatches.size();
        QCOMPARE(before, 33);
        w.currentMatch = 5;
        const int currentLine = w.searchMatches[5].line;
        w.selStartLine = 2;
        w.selStartCol = 1;
        w.selEndLine = 12;
        w.selEndCol = 3;
        for (int i = 0; i < 4; ++i)
            w.feed("\r\n");
        QCOMPARE(w.droppedLines, dropped + 4);
        QCOMPARE(w.searchMatches.size(), before - 4);
        QCOMPARE(w.searchMatches[w.currentMatch].line, currentLine - 4);
        QCOMPARE(w.selStartLine, 0);
        QCOMPARE(w.selStartCol, 0);
        QCOMPARE(w.selEndLine, 8);
        // A selection wholly above the store is cleared; a lost current hit becomes the first.
        w.currentMatch = 0;
        for (int i = 0; i < 9; ++i)
            w.feed("\r\n");
        QVERIFY(!w.hasSelection());
        QCOMPARE(w.currentMatch, 0);
        QCOMPARE(w.searchMatches.front().line, 0);
    }

    void eraseDisplay3ClearsScrollback()
    {
        TerminalWidget w;
        for (int i = 0; i < 50; ++i)
            w.feed("x\r\n");
        w.feed(esc("ESC[3J"));
        QCOMPARE(w.lines.size(), size_t(24));
        w.feed(esc("ESC[?1049hhiESC[3J"));
        QCOMPARE(w.altLines.size(), size_t(24));
        QCOMPARE(rowText(w, 0), QString());
    }

    void alternateScreen()
    {
        TerminalWidget w;
        w.feed("main\r\nsecond");
        w.feed(esc("ESC[?1049h"));
        QVERIFY(w.altScreen);
        QCOMPARE(w.cursorRow, 0);
        w.feed("full screen");
        QCOMPARE(rowText(w, 0), QStringLiteral("full screen"));
        w.feed(esc("ESC[?1049l"));
        QVERIFY(!w.altScreen);
        QVERIFY(w.altLines.empty());
        QCOMPARE(w.cursorRow, 0);
        QCOMPARE(w.cursorCol, 0);
        QCOMPARE(rowText(w, 0), QStringLiteral("main"));
        QCOMPARE(rowText(w, 1), QStringLiteral("second"));
    }

    void privateModes()
    {
        TerminalWidget w;
        w.feed(esc("ESC[?1;25l"));
        QVERIFY(!w.appCursorKeys);
        QVERIFY(!w.cursorVisible);
        w.feed(esc("ESC[?1hESC[?1002hESC[?1006hESC[?2004h"));
        QVERIFY(w.appCursorKeys);
        QCOMPARE(w.mouseMode, 1002);
        QVERIFY(w.sgrMouse);
        QVERIFY(w.bracketedPaste);
        w.feed(esc("ESC[?1000l"));
        QCOMPARE(w.mouseMode, 0);
        w.feed(esc("ESC[2004h"));
        QVERIFY(w.bracketedPaste);
        w.resetModes();
        QVERIFY(!w.appCursorKeys);
        QVERIFY(!w.bracketedPaste);
        QVERIFY(w.cursorVisible);
    }

    void oscTitlesAndFolders()
    {
        TerminalWidget w;
        QSignalSpy titles(&w, &TerminalWidget::titleChanged);
        QSignalSpy reported(&w, &TerminalWidget::remoteDirReported);
        QSignalSpy changed(&w, &TerminalWidget::remoteDirChanged);
        w.feed(esc("ESC]0; my title BEL"));
        w.feed(esc("ESC]2;other ESC\\"));
        w.feed(esc("ESC]1;icon BEL"));
        QCOMPARE(titles.count(), 2);
        QCOMPARE(titles.at(0).at(0).toString(), QStringLiteral("my title"));
        QCOMPARE(titles.at(1).at(0).toString(), QStringLiteral("other"));
        w.feed(esc("ESC]7;file://host/C:/Users/a%20b BEL"));
        QCOMPARE(reported.last().at(0).toString(), QStringLiteral("/C:/Users/a b"));
        w.feed(esc("ESC]9;9;C:\\work BEL"));
        QCOMPARE(reported.last().at(0).toString(), QStringLiteral("C:\\work"));
        w.feed(esc("ESC]9;9;C:\\work BEL"));
        QCOMPARE(reported.count(), 3);
        QCOMPARE(changed.count(), 2);
        QCOMPARE(w.reportedFolder(), QStringLiteral("C:\\work"));
    }

    void oscEdgeCases()
    {
        TerminalWidget w;
        QSignalSpy titles(&w, &TerminalWidget::titleChanged);
        w.feed(esc("ESC]0;") + QByteArray(5000, 'x') + esc("BELok"));
        QCOMPARE(titles.count(), 0);
        QCOMPARE(rowText(w, 0), QStringLiteral("ok"));
        w.feed(esc("\r\nESC]0;tESC[31mR"));
        QCOMPARE(titles.count(), 0);
        QCOMPARE(cell(w, 1, 0).fg, 0xffcd0000u);
        w.feed(esc("\r\nESCPq#0;2BELxyESC\\done"));
        QCOMPARE(rowText(w, 2), QStringLiteral("done"));
        w.feed(esc("\r\nESC[>0c"));
        QCOMPARE(rowText(w, 3), QString());
    }

    void commandMarks()
    {
        TerminalWidget w;
        w.feed(esc("ESC]133;ABEL$ ESC]133;BBELfalse\r\nESC]133;CBELoops\r\nESC]133;D;2BEL"));
        QVERIFY(w.markGutter);
        QCOMPARE(w.commandMarks.size(), size_t(1));
        QVERIFY(w.commandMarks[0].done);
        QCOMPARE(w.commandMarks[0].exitCode, 2);
        QVERIFY(w.commandMarks[0].hasExitCode);
        int code = -1;
        bool finished = false;
        QCOMPARE(w.lastCommandOutput(&code, &finished), QStringLiteral("$ false\noops"));
        QCOMPARE(code, 2);
        QVERIFY(finished);
        QCOMPARE(w.lastFailedOutput(&code), QStringLiteral("$ false\noops"));
        w.feed(esc("ESC]133;D;xBEL"));
        QCOMPARE(w.commandMarks.size(), size_t(2));
        QCOMPARE(w.commandMarks[1].exitCode, 0);
        QVERIFY(!w.commandMarks[1].hasExitCode);
        QCOMPARE(w.lastFailedOutput(), QStringLiteral("$ false\noops"));
    }

    void marksIgnoredWithoutShellIntegration()
    {
        AppConfig::instance().setTerminalShellIntegration(false);
        TerminalWidget w;
        w.feed(esc("ESC]133;ABEL$ ESC]133;CBEL"));
        QVERIFY(w.commandMarks.empty());
        QVERIFY(!w.markGutter);
        QCOMPARE(w.gutterWidth(), 0);
        AppConfig::instance().setTerminalShellIntegration(true);
        w.feed(esc("ESC]133;CBEL"));
        QCOMPARE(w.commandMarks.size(), size_t(1));
        AppConfig::instance().setTerminalShellIntegration(false);
        QVERIFY(w.commandMarks.empty());
        QVERIFY(!w.markGutter);
        AppConfig::instance().setTerminalShellIntegration(true);
    }

    void tailText()
    {
        TerminalWidget w;
        w.feed("one\r\n\r\ntwo  \r\nthree");
        QCOMPARE(w.tailText(2), QStringLiteral("two three"));
        QCOMPARE(w.tailText(5), QStringLiteral("one two three"));
    }

    void hostileInputKeepsTheModelWhole_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<quint32>("seed");
        QTest::newRow("one column") << 12 << 60 << 1u;
        QTest::newRow("two columns") << 24 << 40 << 2u;
        QTest::newRow("one row") << 300 << 20 << 3u;
        QTest::newRow("normal") << 640 << 360 << 4u;
    }

    void hostileInputKeepsTheModelWhole()
    {
        // Random pieces of sequences, split anywhere, with resizes in between: the cursor and
        // the line store stay inside the grid and nothing grows past its bounds.
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(quint32, seed);
        TerminalWidget w;
        w.resize(width, height);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // clang-format off
        const QList<QByteArray> pieces = {
            "\x1b[", "\x1b]", "\x1bP", "\x1b(", "\x1b", "\x1b\\", "\x07", ";", ":", "?", ">",
            "9999", "99999999", "0", "1", "5", "H", "A", "B", "C", "D", "J", "K", "L", "M",
            "P", "S", "T", "X", "@", "r", "m", "h", "l", "d", "G", "s", "u", "7", "8", "c",
            "1049", "1047", "2004", "1000", "38;2;1;2;3", "38:5:200", "133;A", "133;C",
            "133;D;1", "0;title", "7;file:///tmp", "\r", "\n", "\b", "\t", "x", "ab",
            QStringLiteral("漢字").toUtf8(), "\xCC\x81", "\xEF\xB8\x8F", "\xE2\x9D\xA4",
            "\xF0\x9F\x98", "\x80", "\xC3", "\xFF", "\x9B", QByteArray(300, 'y'),
        };
        // clang-format on
        QRandomGenerator random(seed);
        for (int round = 0; round < 400; ++round) {
            QByteArray chunk;
            const int count = random.bounded(1, 40);
            for (int i = 0; i < count; ++i)
                chunk += pieces[random.bounded(pieces.size())];
            w.feed(chunk);
            if (round % 50 == 49)
                w.resize(width + random.bounded(60), height + random.bounded(60));
            if (round % 25 == 0)
                QCoreApplication::processEvents();
            QVERIFY(w.rows >= 1 && w.cols >= 1);
            QVERIFY2(w.cursorRow >= 0 && w.cursorRow < w.rows, qPrintable(QString::number(round)));
            QVERIFY2(w.cursorCol >= 0 && w.cursorCol < w.cols, qPrintable(QString::number(round)));
            QVERIFY(w.scrollTop >= 0 && w.scrollTop <= w.scrollBottom && w.scrollBottom < w.rows);
            if (w.altScreen)
                QCOMPARE(w.altLines.size(), size_t(w.rows));
            QVERIFY(w.lines.size() >= size_t(w.rows));
            // A shorter window turns screen rows into scrollback until the next scroll trims it.
            QVERIFY(w.lines.size() <= size_t(w.scrollbackLimit + w.rows + 60));
            for (int r = 0; r < w.rows; ++r)
                QVERIFY(w.screenLine(r).size() <= size_t(qMax(w.cols, 400)));
        }
        w.selStartLine = 0;
        w.selStartCol = 0;
        w.selEndLine = w.lineCount() + 5;
        w.selEndCol = 3;
        w.selectedText();
        w.searchQuery = QStringLiteral("y");
        w.openFind();
        w.grab();
    }

    void resizeKeepsLinesUnwrapped()
    {
        TerminalWidget w;
        w.resize(400, 30 * w.cellHeight + 4);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const int tall = w.rows;
        QVERIFY(tall > 20);
        for (int i = 0; i < tall; ++i)
            w.feed(QByteArray("row") + QByteArray::number(i) + "\r\n");
        const size_t stored = w.lines.size();
        w.resize(400, w.height() - 10 * w.cellHeight);
        QTRY_COMPARE(w.rows, tall - 10);
        QCOMPARE(w.lines.size(), stored);
        QVERIFY(w.verticalScrollBar()->maximum() >= 10);
        w.resize(400, w.height() + 10 * w.cellHeight);
        QTRY_COMPARE(w.rows, tall);
        QCOMPARE(rowText(w, 0), QStringLiteral("row1"));
    }

    void resizeKeepsTheCursorOnItsLine()
    {
        // The shell does not repaint after a resize: the prompt line stays under the cursor.
        TerminalWidget w;
        w.resize(400, 30 * w.cellHeight + 4);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const int tall = w.rows;
        w.feed("$ ");
        w.resize(400, w.height() - 10 * w.cellHeight);
        QTRY_COMPARE(w.rows, tall - 10);
        QCOMPARE(w.cursorRow, 0);
        QCOMPARE(rowText(w, 0), QStringLiteral("$"));
        for (int i = 0; i < w.rows + 15; ++i)
            w.feed("\r\nout");
        const int before = w.cursorRow;
        w.resize(400, w.height() + 10 * w.cellHeight);
        QTRY_COMPARE(w.rows, tall);
        QCOMPARE(w.cursorRow, before + 10);
        QCOMPARE(rowText(w, w.cursorRow), QStringLiteral("out"));
    }
};

QTEST_MAIN(TestTerminalScreen)
#include "tst_terminalscreen.moc"
