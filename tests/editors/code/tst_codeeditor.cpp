#include "editors/code/codeeditor.h"
#include "editors/code/codeeditorsettingssource.h"
#include "editors/code/codelang.h"
#include "editors/code/codelex.h"
#include "editors/code/sci.h"

#include <QSet>
#include <QSignalSpy>
#include <QtTest>

namespace {

using Sci = QsciScintillaBase;

long sendTo(const CodeEditor &e, unsigned int m, long w = 0, long l = 0)
{
    return sci::send(&e, m, w, l);
}

// Styles every byte so that container lexers have run over the whole text.
void colourise(CodeEditor &e)
{
    sendTo(e, Sci::SCI_COLOURISE, 0, -1);
}

int styleAt(const CodeEditor &e, long pos)
{
    return int(sendTo(e, Sci::SCI_GETSTYLEAT, pos));
}

} // namespace

class TestCodeEditor : public QObject
{
    Q_OBJECT

private slots:
    void init() { CodeEditorSettingsSource::instance().setSettings(CodeEditorSettings{}); }

    void freshEditor()
    {
        CodeEditor e;
        QVERIFY(e.languageName() == QStringLiteral("Texto"));
        QCOMPARE(sendTo(e, Sci::SCI_GETCODEPAGE), long(Sci::SC_CP_UTF8));
        QCOMPARE(sendTo(e, Sci::SCI_GETMARGINWIDTHN, CodeEditor::SymbolMargin), 14L);
        QCOMPARE(sendTo(e, Sci::SCI_GETMARGINWIDTHN, CodeEditor::FoldMargin), 0L);
        QVERIFY(!e.isReadOnly());
        QVERIFY(!e.isModified());
        QCOMPARE(e.encoding(), QStringConverter::Utf8);
    }

    void lineNumberWidth()
    {
        CodeEditor e;
        const auto width = [&](int digits) {
            const QByteArray nines(digits, '9');
            return sci::sendText(&e, Sci::SCI_TEXTWIDTH, Sci::STYLE_LINENUMBER, nines.constData())
                   + 6;
        };
        e.setAllText(QString("x\n").repeated(9));
        e.updateLineNumberWidth();
        QCOMPARE(sendTo(e, Sci::SCI_GETMARGINWIDTHN, 0), width(4));
        e.setAllText(QString("\n").repeated(123455));
        e.updateLineNumberWidth();
        QCOMPARE(sendTo(e, Sci::SCI_GETMARGINWIDTHN, 0), width(6));

        CodeEditorSettings s;
        s.config.lineNumbers = false;
        CodeEditorSettingsSource::instance().setSettings(s);
        QCOMPARE(sendTo(e, Sci::SCI_GETMARGINWIDTHN, 0), 0L);
    }

    // Every catalogue language gets a working Scintilla lexer here (or its own styler).
    void everyLanguageHasALexer()
    {
        CodeEditor e;
        const QSet<QString> languages(codelang::extensionTable().cbegin(),
                                      codelang::extensionTable().cend());
        for (const QString &language : languages) {
            if (codelex::customLexerFor(language) != codelex::None)
                continue;
            QVERIFY2(codelex::setupLexer(&e, language), qPrintable(language));
            QVERIFY2(sendTo(e, Sci::SCI_GETLEXER) != Sci::SCLEX_NULL, qPrintable(language));
        }
    }

    void languageChoice_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("key");
        QTest::newRow("txt json") << "/t/settings.txt"
                                  << "  {\"a\":1}"
                                  << "JSON"
                                  << "json";
        QTest::newRow("jsonl keeps") << "/t/data.jsonl"
                                     << "{\"a\":1}"
                                     << "JSON"
                                     << "jsonl";
        QTest::newRow("js array") << "/t/x.js"
                                  << "[1,2]"
                                  << "JSON"
                                  << "json";
        QTest::newRow("js code") << "/t/x.js"
                                 << "let a"
                                 << "JavaScript"
                                 << "js";
        QTest::newRow(".env") << "/t/.env"
                              << "A=1"
                              << "Env"
                              << "env";
        QTest::newRow(".env.production") << "/t/.env.production"
                                         << "A=1"
                                         << "Env"
                                         << "env";
        QTest::newRow("x.env") << "/t/x.env"
                               << "A=1"
                               << "Env"
                               << "env";
        QTest::newRow("env.txt") << "/t/env.txt"
                                 << "A=1"
                                 << "Texto"
                                 << "txt";
        QTest::newRow("makefile") << "/t/Makefile"
                                  << "all:"
                                  << "Makefile"
                                  << "mk";
        QTest::newRow("types.d.ts") << "/t/types.d.ts"
                                    << "x"
                                    << "TypeScript"
                                    << "ts";
    }
    void languageChoice()
    {
        QFETCH(QString, path);
        QFETCH(QString, text);
        QFETCH(QString, language);
        QFETCH(QString, key);
        CodeEditor e;
        e.setAllText(text);
        QSignalSpy changed(&e, &CodeEditor::languageChanged);
        e.setFilePath(path);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(e.languageName(), language);
        QCOMPARE(e.languageKey(), key);
    }

    void explicitEmptyLanguageIsPlainText()
    {
        CodeEditor e;
        e.setAllText("print(1)\n");
        e.setFilePath("/t/main.py");
        QCOMPARE(e.languageName(), QStringLiteral("Python"));
        QVERIFY(sendTo(e, Sci::SCI_GETMARGINWIDTHN, CodeEditor::FoldMargin) > 0);
        e.setLanguage(QString());
        QCOMPARE(e.languageName(), QStringLiteral("Texto"));
        QVERIFY(!e.hasLexer());
        QCOMPARE(sendTo(e, Sci::SCI_GETMARGINWIDTHN, CodeEditor::FoldMargin), 0L);
        e.setLanguage("RS");
        QCOMPARE(e.languageName(), QStringLiteral("Rust"));
        QCOMPARE(e.languageKey(), QStringLiteral("rs"));
    }

    void pythonIsColoured()
    {
        CodeEditor e;
        e.setAllText("def f():\n    # note\n    return 'x'\n");
        e.setFilePath("/t/a.py");
        colourise(e);
        QCOMPARE(codelex::styleKind("Python", styleAt(e, 0)), int(codelang::Keyword));
        QCOMPARE(codelex::styleKind("Python", styleAt(e, 15)), int(codelang::Comment));
        QVERIFY(codelex::isCommentOrString("Python", styleAt(e, 33)));
        const QList<QColor> syntax = e.syntaxColours();
        const QColor keyword = syntax.at(1);
        QCOMPARE(sendTo(e, Sci::SCI_STYLEGETFORE, styleAt(e, 0)),
                 long(keyword.red() | keyword.green() << 8 | keyword.blue() << 16));
        QCOMPARE(sendTo(e, Sci::SCI_STYLEGETITALIC, styleAt(e, 15)), 1L);
    }

    void csvAndDsxOwnLexers()
    {
        CodeEditor e;
        e.setAllText("a;b;c\n1;\"x;y\";3\n");
        e.setFilePath("/t/d.csv");
        QCOMPARE(e.customLexerKind(), codelex::Csv);
        colourise(e);
        QCOMPARE(styleAt(e, 0), 1);
        QCOMPARE(styleAt(e, 1), 0);
        QCOMPARE(styleAt(e, 2), 2);
        // the quoted field holding the delimiter keeps one style
        QCOMPARE(styleAt(e, 8), 2);
        QCOMPARE(styleAt(e, 10), 2);
        QCOMPARE(styleAt(e, 12), 2);

        CodeEditor d;
        d.setAllText("BEGIN HEADER\n   Name \"x\"\n   Value =+=+=+=\nBEGIN inner\n=+=+=+=\n"
                     "END HEADER\n");
        d.setFilePath("/t/job.dsx");
        QVERIFY(d.isDsxMode());
        QVERIFY(sendTo(d, Sci::SCI_GETMARGINWIDTHN, CodeEditor::FoldMargin) > 0);
        colourise(d);
        QCOMPARE(styleAt(d, 0), 1); // BEGIN
        QCOMPARE(styleAt(d, 6), 2); // HEADER
        const long inner = sendTo(d, Sci::SCI_POSITIONFROMLINE, 3);
        QCOMPARE(styleAt(d, inner), 7); // inside the multi-line value
        const long level0 = sendTo(d, Sci::SCI_GETFOLDLEVEL, 0);
        const long level5 = sendTo(d, Sci::SCI_GETFOLDLEVEL, 5);
        QVERIFY(level0 & 0x2000);
        QCOMPARE(level0 & 0xFFF, level5 & 0xFFF);
        QVERIFY(sendTo(d, Sci::SCI_GETFOLDLEVEL, 2) & 0x2000);
        QCOMPARE(d.dsxStageLabel(-1), QByteArray());
    }

    void rulers()
    {
        CodeEditorSettings s;
        s.config.rulers = "80, 120,, word, -4";
        CodeEditorSettingsSource::instance().setSettings(s);
        CodeEditor e;
        QCOMPARE(sendTo(e, Sci::SCI_GETEDGEMODE), long(Sci::EDGE_MULTILINE));
        e.setRulersSuppressed(true);
        QCOMPARE(sendTo(e, Sci::SCI_GETEDGEMODE), long(Sci::EDGE_NONE));
    }

    void themeVariant()
    {
        CodeEditor e;
        const long lightMargin = sendTo(e, Sci::SCI_STYLEGETBACK, Sci::STYLE_LINENUMBER);
        e.setContentThemeVariant(1);
        QCOMPARE(e.themeBackground(), QColor(0x1e, 0x1e, 0x1e));
        QVERIFY(sendTo(e, Sci::SCI_STYLEGETBACK, Sci::STYLE_LINENUMBER) != lightMargin);
        e.setContentThemeVariant(5);
        QCOMPARE(e.contentThemeVariant(), -1);
        QCOMPARE(e.themeBackground(), QColor(255, 255, 255));
        QCOMPARE(CodeEditor::changeMarkerColour(0, Qt::white), QColor(27, 127, 50));
        QCOMPARE(CodeEditor::changeMarkerColour(1, Qt::black), QColor(255, 107, 97));
        QVERIFY(!CodeEditor::changeMarkerColour(7, Qt::black).isValid());
    }

    // ---- text access

    void nulBytesSurvive()
    {
        CodeEditor e;
        const QString text = QString("ab") + QChar(0) + QString("cd\nxy");
        e.setAllText(text);
        QCOMPARE(e.allText(), text);
        e.setAllText("other");
        e.undo();
        QCOMPARE(e.allText(), text);

        // replacing the selection by a text with a NUL keeps what follows the NUL
        e.setAllText("12345");
        e.selectRange(0, 1, 0, 3);
        e.replaceSelection(QString("A") + QChar(0) + "B");
        QCOMPARE(e.allText(), QString("1A") + QChar(0) + "B45");
        e.insertAtCaret(QString("x") + QChar(0) + "y");
        QCOMPARE(e.allText(), QString("1A") + QChar(0) + "Bx" + QChar(0) + "y45");
        // and the selection is read by length as well
        e.selectRange(0, 0, 0, 4);
        QCOMPARE(e.selectedText(), QString("1A") + QChar(0) + "B");
        e.setAllText("a-b-c");
        e.replaceAll("-", false, true, false, QString(QChar(0)) + "+");
        QCOMPARE(e.allText(), QString("a") + QChar(0) + "+b" + QChar(0) + "+c");
    }

    void lineTexts()
    {
        CodeEditor e;
        e.setAllText("one\r\ntwo\nthree");
        QCOMPARE(e.lineCount(), 3);
        QCOMPARE(e.lineText(0), QStringLiteral("one\r\n"));
        QCOMPARE(e.lineText(1), QStringLiteral("two\n"));
        QCOMPARE(e.lineText(2), QStringLiteral("three"));
        QCOMPARE(e.lineText(9), QString());
        e.selectRange(1, 0, 1, 1);
        QCOMPARE(e.selectedText(), QStringLiteral("t"));
    }

    void columnsRunOn()
    {
        CodeEditor e;
        e.setAllText("abc\ndéf\n");
        e.goToLineColumn(0, 5);
        int line = -1, column = -1;
        e.caretPosition(&line, &column);
        QCOMPARE(line, 1);
        QCOMPARE(column, 1);
        e.goToLineColumn(1, 2);
        e.caretPosition(&line, &column);
        QCOMPARE(column, 2);
        QCOMPARE(e.wordAt(sci::currentPos(&e)), QStringLiteral("déf"));
        e.goToLineColumn(0, 3);
        QCOMPARE(e.wordAtCaret(), QStringLiteral("abc"));
        e.setAllText("a  b");
        QCOMPARE(e.wordAt(2), QString());
    }

    void replaceTextKeepsView()
    {
        CodeEditor e;
        e.setAllText("1\n2\n3\n4\n5\n");
        e.goToLineColumn(4, 1);
        e.replaceTextKeepView("a\nbb");
        int line = -1, column = -1;
        e.caretPosition(&line, &column);
        QCOMPARE(line, 1);
        QCOMPARE(column, 1);
        e.undo();
        QCOMPARE(e.allText(), QStringLiteral("1\n2\n3\n4\n5\n"));
    }

    void replaceLines()
    {
        CodeEditor e;
        e.setAllText("l0\nl1\nl2\nl3\nl4");
        e.replaceLines(2, 1, "word");
        QCOMPARE(e.allText(), QStringLiteral("l0\nl1\nword\nl3\nl4"));

        CodeEditor crlf;
        crlf.setAllText("l0\r\nl1\r\nl2\r\nl3\r\nl4");
        sendTo(crlf, Sci::SCI_SETREADONLY, 1);
        crlf.replaceLines(2, 1, "a\nb");
        QCOMPARE(crlf.allText(), QStringLiteral("l0\r\nl1\r\na\r\nb\r\nl3\r\nl4"));
        QVERIFY(crlf.isReadOnly());
    }

    void selectionStats()
    {
        CodeEditor e;
        e.setAllText("0\n1\n2\nabc\n4\nxyz\n");
        e.selectRange(3, 0, 5, 0);
        int chars = 0, lines = 0;
        e.selectionStats(&chars, &lines);
        QCOMPARE(lines, 2);
        QCOMPARE(chars, 6);
        e.selectRange(3, 0, 5, 1);
        e.selectionStats(&chars, &lines);
        QCOMPARE(lines, 3);
        e.selectRange(1, 0, 1, 0);
        e.selectionStats(&chars, &lines);
        QCOMPARE(lines, 1);
        QCOMPARE(chars, 0);
    }

    void encodingAndLineEnding()
    {
        CodeEditor e;
        QSignalSpy modified(&e, &CodeEditor::modificationChanged);
        e.setEncoding(QStringConverter::Utf8);
        QCOMPARE(modified.count(), 0);
        QVERIFY(!e.isModified());
        e.setEncoding(QStringConverter::Latin1);
        QCOMPARE(modified.count(), 1);
        QVERIFY(e.isModified());

        CodeEditor f;
        f.setAllText("a\r\nb\r\n");
        f.setLineEnding(1);
        QCOMPARE(f.lineEnding(), 1);
        QCOMPARE(f.allText(), QStringLiteral("a\nb\n"));
        QCOMPARE(f.eolString(), QStringLiteral("\n"));
    }

    // ---- indentation

    void indentation()
    {
        CodeEditor e;
        e.setIndentation(false, 0);
        QCOMPARE(sci::indentUnit(&e), QStringLiteral(" "));
        e.setIndentation(false, 1);
        QCOMPARE(sci::indentUnit(&e), QStringLiteral(" "));
        e.setIndentation(false, 40);
        QCOMPARE(sci::indentWidth(&e), 16);
        e.setIndentation(true, 8);
        QCOMPARE(sci::indentUnit(&e), QStringLiteral("\t"));
        QCOMPARE(sci::indentWidth(&e), 8);
        QVERIFY(e.isIndentationLocked());

        sendTo(e, Sci::SCI_SETUSETABS, 0);
        sendTo(e, Sci::SCI_SETINDENT, 0);
        sendTo(e, Sci::SCI_SETTABWIDTH, 3);
        QCOMPARE(sci::indentUnit(&e), QStringLiteral("   "));

        // a locked indentation ignores configuration changes
        CodeEditorSettings s;
        s.config.indentWidth = 2;
        CodeEditorSettingsSource::instance().setSettings(s);
        QCOMPARE(sendTo(e, Sci::SCI_GETTABWIDTH), 3L);
        CodeEditor fresh;
        QCOMPARE(sci::indentWidth(&fresh), 2);
    }

    void languageNames()
    {
        const QStringList names = CodeEditor::allLanguageNames();
        QCOMPARE(names.size(), 68);
        QVERIFY(std::is_sorted(names.cbegin(), names.cend()));
        QCOMPARE(CodeEditor::languageDisplayName("PY"), QStringLiteral("Python"));
        QCOMPARE(CodeEditor::languageDisplayName("nope"), QString());
    }

    // ---- find and replace

    void findNextWrap()
    {
        CodeEditor e;
        e.setAllText("foo bar foo baz foo");
        QVERIFY(!e.findNext(QString(), false, false, false, true, false, true));
        QVERIFY(e.findNext("foo", false, true, false, true, false, false));
        QCOMPARE(sendTo(e, Sci::SCI_GETSELECTIONSTART), 0L);
        QVERIFY(e.findNext("foo", false, true, false, true, false, false));
        QVERIFY(e.findNext("foo", false, true, false, true, false, false));
        QCOMPARE(sendTo(e, Sci::SCI_GETSELECTIONSTART), 16L);
        QVERIFY(!e.findNext("foo", false, true, false, true, false, false));
        QCOMPARE(sendTo(e, Sci::SCI_GETSELECTIONSTART), 16L);
        QVERIFY(e.findNext("foo", false, true, false, true, false, true));
        QCOMPARE(sendTo(e, Sci::SCI_GETSELECTIONSTART), 0L);
        // backward with wrap from the first match goes to the last
        QVERIFY(e.findNext("foo", false, true, false, false, false, true));
        QCOMPARE(sendTo(e, Sci::SCI_GETSELECTIONSTART), 16L);
        QVERIFY(e.findNext("f.o", true, true, false, false, false, true));
        QCOMPARE(sendTo(e, Sci::SCI_GETSELECTIONSTART), 8L);
    }

    void countAndPosition()
    {
        CodeEditor e;
        e.setAllText("a a a a");
        e.selectRange(0, 4, 0, 5);
        const FindPosition p = e.matchPosition("a", false, true, false, 10000);
        QCOMPARE(p.index, 3);
        QCOMPARE(p.count, 4);
        QCOMPARE(e.matchPosition(QString(), false, true, false, 10).count, 0);

        e.setAllText(QString("x").repeated(20000));
        QCOMPARE(e.matchPosition("x", false, true, false, 10000).count, 10001);
        QCOMPARE(e.matchPosition("x", true, true, false, 10000).count, 10001);
    }

    void emptyRegexMatchesTerminate()
    {
        CodeEditor e;
        e.setAllText("ab\ncd");
        // one empty match per position, each counted once
        QCOMPARE(e.matchPosition("x?", true, true, false, 0).count, 6);
        e.replaceAll("x?", true, true, false, "-");
        QCOMPARE(e.allText(), QStringLiteral("-a-b-\n-c-d-"));
    }

    void replaceAllAdvances()
    {
        CodeEditor e;
        e.setAllText("aaa");
        e.replaceAll("a", false, true, false, "aa");
        QCOMPARE(e.allText(), QStringLiteral("aaaaaa"));
        e.undo();
        QCOMPARE(e.allText(), QStringLiteral("aaa"));

        e.setAllText("xyz");
        e.goToLineColumn(0, 2);
        e.replaceAll("q", false, true, false, "r");
        QCOMPARE(sci::currentPos(&e), 0L);
    }

    void regexReplaceWithGroups()
    {
        CodeEditor e;
        e.setAllText("key=value\nk2=v2\n");
        e.replaceAll("(\\w+)=(\\w+)", true, true, false, "\\2:\\1\\t!");
        QCOMPARE(e.allText(), QStringLiteral("value:key\t!\nv2:k2\t!\n"));
        // patterns match within lines, as Scintilla's own search does
        e.setAllText("a  \n\nb\n");
        e.replaceAll("\\s+$", true, true, false, "");
        QCOMPARE(e.allText(), QStringLiteral("a\n\nb\n"));
    }

    void replaceCurrentChecksSelection()
    {
        CodeEditor e;
        e.setAllText("x1 x22 x3");
        QVERIFY(e.findNext("x\\d+", true, true, false, true, false, false));
        e.replaceCurrent("[\\0]");
        QCOMPARE(e.allText(), QStringLiteral("[x1] x22 x3"));
        QCOMPARE(e.selectedText(), QStringLiteral("[x1]"));
        // a selection that is no match changes nothing
        e.selectRange(0, 5, 0, 7);
        e.replaceCurrent("Z");
        QCOMPARE(e.allText(), QStringLiteral("[x1] x22 x3"));
    }

    void readOnlyRefusesReplace()
    {
        CodeEditor e;
        e.setAllText("aaa bbb aaa");
        sendTo(e, Sci::SCI_SETREADONLY, 1);
        QVERIFY(e.isReadOnly());
        ITextTarget *target = &e;
        QVERIFY(target->isReadOnly());
        IAiEditTarget *ai = &e;
        QVERIFY(ai->isReadOnly());
        target->replaceAll("a", false, true, false, "aa");
        QVERIFY(target->findNext("bbb", false, true, false, true, false, true));
        target->replaceCurrent("c");
        e.selectRange(0, 0, 0, 11);
        target->replaceInSelection("a", false, true, false, "z");
        QCOMPARE(e.allText(), QStringLiteral("aaa bbb aaa"));
    }

    void replaceInSelectionOnly()
    {
        CodeEditor e;
        e.setAllText("a a a a");
        e.selectRange(0, 2, 0, 5);
        e.replaceInSelection("a", false, true, false, "bb");
        QCOMPARE(e.allText(), QStringLiteral("a bb bb a"));
        e.undo();
        QCOMPARE(e.allText(), QStringLiteral("a a a a"));
        sendTo(e, Sci::SCI_SETEMPTYSELECTION, 0);
        e.replaceInSelection("a", false, true, false, "bb");
        QCOMPARE(e.allText(), QStringLiteral("a a a a"));
    }

    // libstdc++'s std::regex recursed per character and overflowed the stack here.
    void regexOnLongLineDoesNotCrash()
    {
        CodeEditor e;
        const QString line = QString("ab").repeated(500000) + "END";
        e.setAllText(line + "\n");
        // a pattern whose backtracking outgrows the engine's limits simply finds nothing
        e.findNext("(a|b)*END", true, true, false, true, false, true);
        QVERIFY(e.findNext("[ab]*END", true, true, false, true, false, true));
        QCOMPARE(sendTo(e, Sci::SCI_GETSELECTIONEND), long(line.size()));
        QCOMPARE(e.matchPosition("b.", true, true, false, 100).count, 101);
        e.replaceAll("[ab]+", true, true, false, "x");
        QCOMPARE(e.allText(), QStringLiteral("xEND\n"));
    }

    void regexPositionsWithMultibyteText()
    {
        CodeEditor e;
        e.setAllText("ção 😀x ção\n");
        QVERIFY(e.findNext("x ç", true, true, false, true, false, false));
        QCOMPARE(e.selectedText(), QStringLiteral("x ç"));
        QCOMPARE(e.matchPosition("ção", true, false, true, 0).count, 2);
        const QList<FindHit> hits = e.findAll("ÇÃO", true, false, false);
        QCOMPARE(hits.size(), 2);
        QCOMPARE(hits[1].startColumn, 7);
        QCOMPARE(hits[1].endColumn, 10);
        QCOMPARE(hits[1].matchText, QStringLiteral("ção"));
        // an invalid pattern is no match, not a failure
        QVERIFY(!e.findNext("(", true, true, false, true, false, true));
    }

    void findAllContext()
    {
        CodeEditor e;
        const QString before = QString("b").repeated(150);
        const QString after = QString("c").repeated(150);
        e.setAllText("first\n" + before + "NEEDLE" + after + "\n");
        const QList<FindHit> hits = e.findAll("needle", false, false, false);
        QCOMPARE(hits.size(), 1);
        QCOMPARE(hits[0].startLine, 1);
        QCOMPARE(hits[0].startColumn, 150);
        QCOMPARE(hits[0].contextLine,
                 QChar(0x2026) + before.right(120) + "NEEDLE" + after.left(120) + QChar(0x2026));
    }

    void marksAndHighlights()
    {
        CodeEditor e;
        e.setAllText("x x\ny\nx\n");
        sendTo(e, Sci::SCI_MARKERADD, 2, CodeEditor::BookmarkMarker);
        QCOMPARE(e.markAll("x", false, true, false), 3);
        QVERIFY(sendTo(e, Sci::SCI_MARKERGET, 0) & 2);
        QVERIFY(!(sendTo(e, Sci::SCI_MARKERGET, 1) & 2));
        e.clearMarks();
        QVERIFY(!(sendTo(e, Sci::SCI_MARKERGET, 0) & 2));
        QVERIFY(sendTo(e, Sci::SCI_MARKERGET, 2) & 2); // the user's own bookmark stays
        QCOMPARE(sendTo(e, Sci::SCI_INDICATORVALUEAT, CodeEditor::MarkAllIndicator, 0), 0L);

        QCOMPARE(e.highlightMatches("x", false, true, false), 3);
        QCOMPARE(e.highlightedLines(10), (QList<int>{0, 2}));
        e.clearHighlights();
        QVERIFY(e.highlightedLines(10).isEmpty());
        QCOMPARE(e.markAll(QString(), false, true, false), 0);
    }

    void interfacesByName()
    {
        CodeEditor e;
        QObject *object = &e;
        QVERIFY(qobject_cast<TextSurface *>(object));
        QVERIFY(qobject_cast<ITextTarget *>(object));
        QVERIFY(qobject_cast<IAiEditTarget *>(object));
        QVERIFY(qobject_cast<IEditTarget *>(object));
        QVERIFY(object->qt_metacast("TextSurface"));
        QCOMPARE(e.metaObject()->className(), "CodeEditor");
    }
};

QTEST_MAIN(TestCodeEditor)
#include "tst_codeeditor.moc"
