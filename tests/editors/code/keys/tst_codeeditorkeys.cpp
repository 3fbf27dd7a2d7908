#include "codeintel/snippets/snippets.h"
#include "editors/code/codeeditor.h"
#include "editors/code/codeeditorsettingssource.h"
#include "editors/code/sci.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

using Sci = QsciScintillaBase;

long sendTo(CodeEditor &e, unsigned int m, long w = 0, long l = 0)
{
    return sci::send(&e, m, w, l);
}

bool fieldMarked(CodeEditor &e, long pos)
{
    return sendTo(e, Sci::SCI_INDICATORVALUEAT, CodeEditor::SnippetFieldIndicator, pos) != 0;
}

snippets::Snippet snippet(const QString &prefix, const QString &body)
{
    snippets::Snippet s;
    s.prefix = prefix;
    s.body = body;
    return s;
}

} // namespace

class TestCodeEditorKeys : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        CodeEditorSettingsSource::instance().setSettings(CodeEditorSettings{});
        snippets::setActive({snippet(QStringLiteral("pair"), QStringLiteral("$1 = ${2:val};$0")),
                             snippet(QStringLiteral("mir"), QStringLiteral("<${1:a}>$0</$1>")),
                             snippet(QStringLiteral("pre"), QStringLiteral("$1 $2 $1$0"))});
    }

    void commentKey()
    {
        CodeEditor e;
        e.setLanguage(QStringLiteral("py"));
        e.setAllText(QStringLiteral("x = 1"));
        QTest::keyClick(&e, Qt::Key_Slash, Qt::ControlModifier);
        QCOMPARE(e.allText(), QStringLiteral("# x = 1"));

        CodeEditor css;
        css.setLanguage(QStringLiteral("css"));
        css.setAllText(QStringLiteral("a {}"));
        QTest::keyClick(&css, Qt::Key_Slash, Qt::ControlModifier);
        QCOMPARE(css.allText(), QStringLiteral("/* a {} */"));

        // Plain text has no comment tokens: nothing happens and nothing is typed.
        CodeEditor plain;
        plain.setAllText(QStringLiteral("x"));
        QTest::keyClick(&plain, Qt::Key_Slash, Qt::ControlModifier);
        QCOMPARE(plain.allText(), QStringLiteral("x"));
    }

    void snippetFieldsWalk()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("pair"));
        sendTo(e, Sci::SCI_GOTOPOS, 4);
        QSignalSpy fields(&e, &CodeEditor::snippetFieldChanged);
        QTest::keyClick(&e, Qt::Key_Tab);
        QCOMPARE(e.allText(), QStringLiteral(" = val;"));
        QVERIFY(e.isSnippetActive());
        QCOMPARE(fields.last(), (QVariantList{1, 2}));
        QVERIFY(fieldMarked(e, 3)); // "val" waits for its turn
        QTest::keyClicks(&e, QStringLiteral("x"));
        QCOMPARE(e.allText(), QStringLiteral("x = val;"));
        QTest::keyClick(&e, Qt::Key_Backtab);
        QCOMPARE(fields.last(), (QVariantList{1, 2}));
        QCOMPARE(e.selectedText(), QStringLiteral("x"));
        QTest::keyClick(&e, Qt::Key_Tab);
        QCOMPARE(e.selectedText(), QStringLiteral("val"));
        QCOMPARE(fields.last(), (QVariantList{2, 2}));
        QTest::keyClick(&e, Qt::Key_Tab);
        QVERIFY(!e.isSnippetActive());
        QCOMPARE(fields.last(), (QVariantList{0, 0}));
        QCOMPARE(sci::currentPos(&e), long(e.allText().size()));
        QVERIFY(!fieldMarked(e, 4));
    }

    void tabWithoutTriggerIndents()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("nothing"));
        sendTo(e, Sci::SCI_GOTOPOS, 7);
        QTest::keyClick(&e, Qt::Key_Tab);
        QVERIFY(e.allText().startsWith(QStringLiteral("nothing")));
        QVERIFY(e.allText().size() > 7);
        QVERIFY(!e.isSnippetActive());

        CodeEditorSettings off;
        off.snippetTabExpand = false;
        CodeEditorSettingsSource::instance().setSettings(off);
        CodeEditor f;
        f.setAllText(QStringLiteral("pair"));
        sendTo(f, Sci::SCI_GOTOPOS, 4);
        QTest::keyClick(&f, Qt::Key_Tab);
        QVERIFY(f.allText().startsWith(QStringLiteral("pair")));
    }

    void mirrorsFollowTheField()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("pre"));
        sendTo(e, Sci::SCI_GOTOPOS, 3);
        QTest::keyClick(&e, Qt::Key_Tab);
        QCOMPARE(e.allText(), QStringLiteral("  "));
        QTest::keyClicks(&e, QStringLiteral("ab"));
        QTRY_COMPARE(e.allText(), QStringLiteral("ab  ab"));
        // The caret stays right after what was typed.
        QCOMPARE(sci::currentPos(&e), 2L);

        CodeEditor m;
        m.setAllText(QStringLiteral("mir"));
        sendTo(m, Sci::SCI_GOTOPOS, 3);
        QTest::keyClick(&m, Qt::Key_Tab);
        QCOMPARE(m.allText(), QStringLiteral("<a></a>"));
        QCOMPARE(m.selectedText(), QStringLiteral("a"));
        QTest::keyClicks(&m, QStringLiteral("div"));
        QTRY_COMPARE(m.allText(), QStringLiteral("<div></div>"));
    }

    void escapeAndUndoEndTheSnippet()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("pair"));
        sendTo(e, Sci::SCI_GOTOPOS, 4);
        QTest::keyClick(&e, Qt::Key_Tab);
        QVERIFY(e.isSnippetActive());
        QTest::keyClick(&e, Qt::Key_Escape);
        QVERIFY(!e.isSnippetActive());
        QVERIFY(!fieldMarked(e, 3));

        e.setAllText(QStringLiteral("pair"));
        sendTo(e, Sci::SCI_GOTOPOS, 4);
        QTest::keyClick(&e, Qt::Key_Tab);
        QVERIFY(e.isSnippetActive());
        sendTo(e, Sci::SCI_UNDO);
        QVERIFY(!e.isSnippetActive());
        QCOMPARE(e.allText(), QStringLiteral("pair"));
    }

    void occurrenceHighlight()
    {
        CodeEditor e;
        QSignalSpy counts(&e, &CodeEditor::occurrenceCountChanged);
        e.setAllText(QStringLiteral("ab x ab\nab"));
        sendTo(e, Sci::SCI_SETSEL, 0, 2);
        e.highlightSelectionOccurrences();
        QCOMPARE(counts.last(), (QVariantList{3, false}));
        QVERIFY(sendTo(e, Sci::SCI_INDICATORVALUEAT, CodeEditor::OccurrenceIndicator, 8));
        sendTo(e, Sci::SCI_SETSEL, 0, 1);
        e.highlightSelectionOccurrences();
        QCOMPARE(counts.last(), (QVariantList{0, false}));
        QVERIFY(!sendTo(e, Sci::SCI_INDICATORVALUEAT, CodeEditor::OccurrenceIndicator, 8));

        e.setAllText(QStringLiteral("zz ").repeated(2500));
        sendTo(e, Sci::SCI_SETSEL, 0, 2);
        e.highlightSelectionOccurrences();
        QCOMPARE(counts.last(), (QVariantList{2000, true}));
    }

    void nextAndAllOccurrences()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("foo bar foo\nfoo"));
        sendTo(e, Sci::SCI_GOTOPOS, 1);
        e.selectNextOccurrence(); // selects the word first
        QCOMPARE(e.selectedText(), QStringLiteral("foo"));
        e.selectNextOccurrence();
        QCOMPARE(sendTo(e, Sci::SCI_GETSELECTIONS), 2L);
        e.selectNextOccurrence();
        QCOMPARE(sendTo(e, Sci::SCI_GETSELECTIONS), 3L);
        e.selectNextOccurrence(); // wraps to the first, which is selected already
        QCOMPARE(sendTo(e, Sci::SCI_GETSELECTIONS), 3L);

        CodeEditor last;
        last.setAllText(QStringLiteral("ab ab"));
        sendTo(last, Sci::SCI_SETSEL, 3, 5);
        last.selectNextOccurrence();
        QCOMPARE(sendTo(last, Sci::SCI_GETSELECTIONS), 2L);
        QCOMPARE(sendTo(last, Sci::SCI_GETSELECTIONNSTART, 1), 0L);

        CodeEditor lines;
        lines.setAllText(QStringLiteral("a\nb a\nb"));
        sendTo(lines, Sci::SCI_SETSEL, 0, 3);
        lines.selectNextOccurrence();
        QCOMPARE(sendTo(lines, Sci::SCI_GETSELECTIONS), 1L);

        e.setAllText(QStringLiteral("x foo foo foo"));
        sendTo(e, Sci::SCI_GOTOPOS, 3);
        e.selectAllOccurrences();
        QCOMPARE(sendTo(e, Sci::SCI_GETSELECTIONS), 3L);
        QCOMPARE(e.occurrenceWord(), QStringLiteral("foo"));
    }

    void ctrlClickAsksForDefinition()
    {
        CodeEditor e;
        e.resize(400, 200);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        e.setAllText(QStringLiteral("alpha beta"));
        QSignalSpy definition(&e, &CodeEditor::goToDefinitionRequested);
        const int x = int(sendTo(e, Sci::SCI_POINTXFROMPOSITION, 0, 7));
        const int y = int(sendTo(e, Sci::SCI_POINTYFROMPOSITION, 0, 7)) + 3;
        QTest::mouseClick(e.viewport(), Qt::LeftButton, Qt::ControlModifier, QPoint(x, y));
        QCOMPARE(definition.size(), 1);
        QCOMPARE(definition.first().first().toString(), QStringLiteral("beta"));
    }

    void hoverAnswers()
    {
        CodeEditor e;
        e.resize(400, 200);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        e.setAllText(QStringLiteral("alpha beta"));
        QSignalSpy hovers(&e, &CodeEditor::hoverRequested);
        const int x = int(sendTo(e, Sci::SCI_POINTXFROMPOSITION, 0, 7));
        const int y = int(sendTo(e, Sci::SCI_POINTYFROMPOSITION, 0, 7)) + 3;
        e.showHover(x, y);
        QCOMPARE(hovers.size(), 1);
        QCOMPARE(hovers.first().first().toInt(), 6);
        QVERIFY(!e.showHoverText(0, QStringLiteral("late answer")));
        QVERIFY(e.showHoverText(6, QStringLiteral("beta: int")));
        QVERIFY(sendTo(e, Sci::SCI_CALLTIPACTIVE));

        // A range mark's message is shown before any word hover.
        e.setRangeMark(1, 0, 5, QStringLiteral("Erro: nome"));
        const int ax = int(sendTo(e, Sci::SCI_POINTXFROMPOSITION, 0, 2));
        e.showHover(ax, y);
        QCOMPARE(hovers.size(), 1);
    }
};

QTEST_MAIN(TestCodeEditorKeys)
#include "tst_codeeditorkeys.moc"
