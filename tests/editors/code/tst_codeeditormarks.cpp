#include "editors/code/codeeditor.h"
#include "editors/code/codeeditorsettingssource.h"
#include "editors/code/sci.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

using Sci = QsciScintillaBase;

long sendTo(const CodeEditor &e, unsigned int m, long w = 0, long l = 0)
{
    return sci::send(&e, m, w, l);
}

long valueAt(const CodeEditor &e, int indicator, long pos)
{
    return sendTo(e, Sci::SCI_INDICATORVALUEAT, indicator, pos);
}

// The byte ranges an indicator covers, as (start, end) pairs.
QList<QPair<long, long>> runsOf(const CodeEditor &e, int indicator)
{
    QList<QPair<long, long>> runs;
    const long length = sci::length(&e);
    long pos = 0;
    while (pos < length) {
        const long end = sendTo(e, Sci::SCI_INDICATOREND, indicator, pos);
        if (valueAt(e, indicator, pos))
            runs.append({pos, end});
        if (end <= pos)
            break;
        pos = end;
    }
    return runs;
}

bool hasMarker(const CodeEditor &e, long line, int marker)
{
    return sendTo(e, Sci::SCI_MARKERGET, line) & (1 << marker);
}

long caretLine(const CodeEditor &e)
{
    return sendTo(e, Sci::SCI_LINEFROMPOSITION, sendTo(e, Sci::SCI_GETCURRENTPOS));
}

void setBracketColours(bool on)
{
    CodeEditorSettings s;
    s.config.bracketPairColors = on;
    CodeEditorSettingsSource::instance().setSettings(s);
}

} // namespace

class TestCodeEditorMarks : public QObject
{
    Q_OBJECT

private slots:
    void init() { CodeEditorSettingsSource::instance().setSettings(CodeEditorSettings{}); }

    void rangeMarks()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("aé b\ncd"));
        // "é" is two bytes: the mark of QString range [1, 2) covers bytes 1 and 2.
        e.setRangeMark(0, 1, 2, QString());
        QCOMPARE(runsOf(e, CodeEditor::RangeMarkIndicator0), (QList<QPair<long, long>>{{1, 3}}));
        QCOMPARE(valueAt(e, CodeEditor::RangeMarkIndicator0, 1), 1L);

        // Past the end, empty or reversed ranges mark nothing.
        e.setRangeMark(1, 50, 60, QStringLiteral("fora"));
        e.setRangeMark(1, 3, 3, QStringLiteral("vazio"));
        e.setRangeMark(1, 4, 2, QStringLiteral("ao contrário"));
        QVERIFY(runsOf(e, CodeEditor::RangeMarkIndicator1).isEmpty());
        QVERIFY(e.rangeMarkMessages().isEmpty());

        // Each message numbers its mark; kinds 0 to 2 share the list.
        e.setRangeMark(1, 0, 1, QStringLiteral("erro um"));
        e.setRangeMark(2, 4, 5, QStringLiteral("aviso"));
        e.setRangeMark(1, 6, 8, QStringLiteral("erro dois"));
        QCOMPARE(e.rangeMarkMessages(),
                 (QStringList{QStringLiteral("erro um"),
                              QStringLiteral("aviso"),
                              QStringLiteral("erro dois")}));
        QCOMPARE(valueAt(e, CodeEditor::RangeMarkIndicator1, 0), 1L);
        QCOMPARE(valueAt(e, CodeEditor::RangeMarkIndicator2, 5), 2L);
        QCOMPARE(valueAt(e, CodeEditor::RangeMarkIndicator1, 7), 3L);

        e.setRangeMark(3, 0, 2, QStringLiteral("falta ponto e vírgula"));
        QCOMPARE(e.rangeMarkNote(), QStringLiteral("falta ponto e vírgula"));
        QCOMPARE(valueAt(e, CodeEditor::RangeMarkIndicator3, 0), 1L);

        // Clearing kind 2 keeps the list; clearing kind 1 empties it; the note stays.
        e.clearRangeMarks(2);
        QVERIFY(runsOf(e, CodeEditor::RangeMarkIndicator2).isEmpty());
        QCOMPARE(e.rangeMarkMessages().size(), 3);
        e.clearRangeMarks(1);
        QVERIFY(runsOf(e, CodeEditor::RangeMarkIndicator1).isEmpty());
        QVERIFY(e.rangeMarkMessages().isEmpty());
        e.clearRangeMarks(3);
        QVERIFY(runsOf(e, CodeEditor::RangeMarkIndicator3).isEmpty());
        QCOMPARE(e.rangeMarkNote(), QStringLiteral("falta ponto e vírgula"));
        e.clearRangeMarks(7);
        QVERIFY(runsOf(e, CodeEditor::RangeMarkIndicator0).isEmpty());
    }

    void diagnostics()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("first word\n  second line\nx"));
        QList<CodeEditor::Diagnostic> list;
        list.append({1, 0, 0, 0, QStringLiteral("sem coluna"), QString()});
        list.append({2, 99, 1, 0, QStringLiteral("além do fim"), QString()});
        list.append({2, 3, 1, 0, QStringLiteral("na palavra"), QString()});
        list.append({40, 1, 0, 0, QStringLiteral("linha inexistente"), QString()});
        e.setDiagnostics(list);
        QCOMPARE(e.diagnostics().size(), 4);
        // Column 0 of line 1: the first word.
        QCOMPARE(runsOf(e, CodeEditor::DiagnosticErrorIndicator),
                 (QList<QPair<long, long>>{{0, 5}}));
        // A column past the line end starts at the line start, where the word is empty: the
        // squiggle runs to the line end (it merges with the one at column 3).
        QCOMPARE(runsOf(e, CodeEditor::DiagnosticWarningIndicator),
                 (QList<QPair<long, long>>{{11, 24}}));

        e.setDiagnostics({{3, 1, 0, 0, QStringLiteral("x"), QString()}});
        QCOMPARE(runsOf(e, CodeEditor::DiagnosticErrorIndicator),
                 (QList<QPair<long, long>>{{25, 26}}));
        QVERIFY(runsOf(e, CodeEditor::DiagnosticWarningIndicator).isEmpty());
        e.clearDiagnostics();
        QVERIFY(e.diagnostics().isEmpty());
        QVERIFY(runsOf(e, CodeEditor::DiagnosticErrorIndicator).isEmpty());
    }

    void changeGutter()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("a\nb\nc\nd"));
        e.setChangeMarkers({0}, {2}, {9});
        QCOMPARE(sendTo(e, Sci::SCI_GETMARGINWIDTHN, CodeEditor::ChangeMargin), 7L);
        QCOMPARE(sendTo(e, Sci::SCI_GETMARGINMASKN, CodeEditor::ChangeMargin), 0x7000L);
        QVERIFY(hasMarker(e, 0, CodeEditor::ChangeAddedMarker));
        QVERIFY(hasMarker(e, 2, CodeEditor::ChangeModifiedMarker));
        // A deleted line beyond the end is shown on the last line.
        QVERIFY(hasMarker(e, 3, CodeEditor::ChangeDeletedMarker));

        QSignalSpy clicked(&e, &CodeEditor::diffMarkerClicked);
        e.onMarginClick(sendTo(e, Sci::SCI_POSITIONFROMLINE, 1), CodeEditor::ChangeMargin);
        QCOMPARE(clicked.count(), 0);
        e.onMarginClick(sendTo(e, Sci::SCI_POSITIONFROMLINE, 2), CodeEditor::ChangeMargin);
        QCOMPARE(clicked.count(), 1);
        QCOMPARE(clicked.at(0).at(0).toInt(), 2);

        // A new set replaces the old one.
        e.setChangeMarkers({}, {1}, {});
        QVERIFY(!hasMarker(e, 0, CodeEditor::ChangeAddedMarker));
        QVERIFY(hasMarker(e, 1, CodeEditor::ChangeModifiedMarker));
        e.clearChangeMarkers();
        QVERIFY(!hasMarker(e, 1, CodeEditor::ChangeModifiedMarker));
    }

    void bookmarks()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("0\n1\n2\n3\n4\n5"));
        e.goToLineColumn(2, 0);
        e.toggleBookmarkAtCaret();
        QVERIFY(hasMarker(e, 2, CodeEditor::BookmarkMarker));
        // One bookmark, on the caret's line: next and previous wrap to it.
        e.nextBookmark();
        QCOMPARE(caretLine(e), 2L);
        e.previousBookmark();
        QCOMPARE(caretLine(e), 2L);

        e.onMarginClick(sendTo(e, Sci::SCI_POSITIONFROMLINE, 4), CodeEditor::SymbolMargin);
        QVERIFY(hasMarker(e, 4, CodeEditor::BookmarkMarker));
        e.nextBookmark();
        QCOMPARE(caretLine(e), 4L);
        e.nextBookmark();
        QCOMPARE(caretLine(e), 2L);
        e.previousBookmark();
        QCOMPARE(caretLine(e), 4L);
        e.goToLineColumn(0, 0);
        e.previousBookmark();
        QCOMPARE(caretLine(e), 4L);

        e.toggleBookmarkAtCaret();
        QVERIFY(!hasMarker(e, 4, CodeEditor::BookmarkMarker));
        e.toggleBookmarkAtCaret();
        QVERIFY(hasMarker(e, 4, CodeEditor::BookmarkMarker));

        e.clearMarkAllBookmarks();
        QVERIFY(!hasMarker(e, 2, CodeEditor::BookmarkMarker));
        const long before = caretLine(e);
        e.nextBookmark();
        QCOMPARE(caretLine(e), before);
    }

    void bracketColours()
    {
        setBracketColours(true);
        CodeEditor e;
        e.setAllText(QStringLiteral("((a)[b]) )"));
        e.updateBracketColours();
        const long positions[] = {0, 1, 3, 4, 6, 7, 9};
        const int expected[] = {14, 15, 15, 15, 15, 14, 14};
        for (int i = 0; i < 7; ++i) {
            for (int indicator = 14; indicator <= 17; ++indicator) {
                QCOMPARE(valueAt(e, indicator, positions[i]) != 0, indicator == expected[i]);
            }
        }
        QCOMPARE(valueAt(e, 14, 2) + valueAt(e, 15, 2), 0L); // "a" is no bracket

        // Brackets in comments and strings of a lexed language do not count.
        e.setFilePath(QStringLiteral("/tmp/x.cpp"));
        e.setAllText(QStringLiteral("f(\"(\") // (\n{}"));
        e.updateBracketColours();
        QVERIFY(valueAt(e, 14, 1));
        QVERIFY(!valueAt(e, 15, 3) && !valueAt(e, 14, 3));
        QVERIFY(valueAt(e, 14, 5));
        QVERIFY(!valueAt(e, 14, 10) && !valueAt(e, 15, 10));
        QVERIFY(valueAt(e, 14, 12));

        // Large documents get none; switching the setting off removes them.
        CodeEditor big;
        big.setAllText(QString("(") + QString(600000, QChar('x')));
        big.updateBracketColours();
        QCOMPARE(valueAt(big, 14, 0), 0L);
        setBracketColours(false);
        QCOMPARE(valueAt(e, 14, 1), 0L);
    }

    void bracketColoursFollowEdits()
    {
        setBracketColours(true);
        CodeEditor e;
        e.insertAtCaret(QStringLiteral("(x)"));
        QTRY_VERIFY(valueAt(e, 14, 0));
    }

    void eolAnnotations()
    {
        CodeEditor e;
        e.resize(400, 200);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        e.setAllText(QStringLiteral("short\nline two\nthree"));
        e.setEolAnnotation(0, QStringLiteral("autor, há 2 dias"));
        QCOMPARE(e.eolAnnotationShown(0), QStringLiteral("autor, há 2 dias"));
        // Lines outside the document are refused.
        e.setEolAnnotation(3, QStringLiteral("fora"));
        e.setEolAnnotation(-1, QStringLiteral("fora"));
        QCOMPARE(e.eolAnnotations().size(), 1);

        // Too wide for the space right of the line: shortened with an ellipsis.
        const QString longText = QString("palavra ").repeated(60).trimmed();
        e.setEolAnnotation(1, longText);
        const QString shown = e.eolAnnotationShown(1);
        QVERIFY(shown.endsWith(QChar(0x2026)));
        QVERIFY(shown.size() < longText.size());
        QVERIFY(longText.startsWith(shown.chopped(1)));
        QVERIFY(!shown.chopped(1).endsWith(u' '));

        // More room shows more of it again.
        e.resize(1200, 200);
        QTRY_VERIFY(e.eolAnnotationShown(1).size() > shown.size());

        // A line that no longer exists is not shown.
        e.setAllText(QStringLiteral("one line"));
        e.layoutEolAnnotations();
        QVERIFY(e.eolAnnotationShown(1).isEmpty());
        e.clearEolAnnotations();
        QVERIFY(e.eolAnnotations().isEmpty());
        QVERIFY(e.eolAnnotationShown(0).isEmpty());
    }

    void signatureHint()
    {
        CodeEditor e;
        QVERIFY(e.signatureHint(QStringLiteral("f")).isEmpty());
        e.setSignatureProvider([](const QString &word) {
            if (word == QLatin1String("f"))
                return QStringLiteral("int f(int a, (int) b) const\nDoes things.");
            if (word == QLatin1String("g"))
                return QStringLiteral("g(unclosed");
            return QString();
        });
        QCOMPARE(e.signatureHint(QStringLiteral("f")), QStringLiteral("f(int a, (int) b)"));
        QVERIFY(e.signatureHint(QStringLiteral("g")).isEmpty());
        QVERIFY(e.signatureHint(QStringLiteral("h")).isEmpty());
        QVERIFY(e.signatureHint(QString()).isEmpty());
    }
};

QTEST_MAIN(TestCodeEditorMarks)
#include "tst_codeeditormarks.moc"
