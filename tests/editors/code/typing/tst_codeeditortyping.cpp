#include "editors/code/codeeditor.h"
#include "editors/code/codeeditorsettingssource.h"
#include "editors/code/sci.h"

#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

namespace {

using Sci = QsciScintillaBase;

long sendTo(CodeEditor &e, unsigned int m, long w = 0, long l = 0)
{
    return sci::send(&e, m, w, l);
}

long caret(CodeEditor &e)
{
    return sci::currentPos(&e);
}

void type(CodeEditor &e, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(&e, c.toLatin1());
}

void setSettings(bool autoClose, bool smartIndent)
{
    CodeEditorSettings s;
    s.autoCloseBrackets = autoClose;
    s.smartIndent = smartIndent;
    CodeEditorSettingsSource::instance().setSettings(s);
}

// Qt hands drops only to the target of a running drag; the handlers are called directly.
struct DropEditor : CodeEditor
{
    using CodeEditor::dragEnterEvent;
    using CodeEditor::dropEvent;
};

} // namespace

class TestCodeEditorTyping : public QObject
{
    Q_OBJECT

private slots:
    void init() { setSettings(true, true); }

    void autoClose_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("at");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("caretAfter");
        QTest::newRow("before letter") << "x" << 0 << "("
                                       << "(x" << 1;
        QTest::newRow("before closer") << ")" << 0 << "("
                                       << "())" << 1;
        QTest::newRow("at end") << "" << 0 << "["
                                << "[]" << 1;
        QTest::newRow("over closer") << "()" << 1 << ")"
                                     << "()" << 2;
        QTest::newRow("closer elsewhere") << "(a" << 2 << ")"
                                          << "(a)" << 3;
        QTest::newRow("apostrophe") << "it" << 2 << "'"
                                    << "it'" << 3;
        QTest::newRow("after quote") << "\"" << 1 << "\""
                                     << "\"\"" << 2;
        QTest::newRow("quote pair") << " " << 1 << "`"
                                    << " ``" << 2;
    }

    void autoClose()
    {
        QFETCH(QString, text);
        QFETCH(int, at);
        QFETCH(QString, typed);
        QFETCH(QString, after);
        QFETCH(int, caretAfter);
        CodeEditor e;
        e.setAllText(text);
        sendTo(e, Sci::SCI_GOTOPOS, at);
        type(e, typed);
        QCOMPARE(e.allText(), after);
        QCOMPARE(caret(e), long(caretAfter));
    }

    void autoCloseOffLeavesKeysAlone()
    {
        setSettings(false, true);
        CodeEditor e;
        type(e, "(\"");
        QCOMPARE(e.allText(), QStringLiteral("(\""));
    }

    void wrapsSelections()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("word"));
        sendTo(e, Sci::SCI_SETSEL, 0, 4);
        type(e, "[");
        QCOMPARE(e.allText(), QStringLiteral("[word]"));
        QCOMPARE(e.selectedText(), QStringLiteral("word"));

        e.setAllText(QStringLiteral("aa bb cc"));
        sendTo(e, Sci::SCI_SETSELECTION, 2, 0);
        sendTo(e, Sci::SCI_ADDSELECTION, 5, 3);
        sendTo(e, Sci::SCI_ADDSELECTION, 8, 6);
        type(e, "\"");
        QCOMPARE(e.allText(), QStringLiteral("\"aa\" \"bb\" \"cc\""));
        QCOMPARE(sendTo(e, Sci::SCI_GETSELECTIONS), 3L);
        QCOMPARE(sendTo(e, Sci::SCI_GETSELECTIONNSTART, 1), 6L);
        QCOMPARE(sendTo(e, Sci::SCI_GETSELECTIONNEND, 1), 8L);
    }

    void enterBetweenBraces()
    {
        CodeEditor e;
        sendTo(e, Sci::SCI_SETEOLMODE, Sci::SC_EOL_CRLF);
        sendTo(e, Sci::SCI_SETUSETABS, 0);
        sendTo(e, Sci::SCI_SETINDENT, 4);
        e.setAllText(QStringLiteral("  f {}"));
        sendTo(e, Sci::SCI_GOTOPOS, 5);
        QTest::keyClick(&e, Qt::Key_Return);
        QCOMPARE(e.allText(), QStringLiteral("  f {\r\n      \r\n  }"));
        int line = -1, column = -1;
        e.caretLineColumn(&line, &column);
        QCOMPARE(line, 1);
        QCOMPARE(column, 6);
        // The line break and its indentation undo together.
        sendTo(e, Sci::SCI_UNDO);
        QCOMPARE(e.allText(), QStringLiteral("  f {}"));
    }

    void enterAfterColon()
    {
        CodeEditor e;
        sendTo(e, Sci::SCI_SETEOLMODE, Sci::SC_EOL_LF);
        sendTo(e, Sci::SCI_SETUSETABS, 1);
        e.setLanguage(QStringLiteral("py"));
        e.setAllText(QStringLiteral("  if x:"));
        sendTo(e, Sci::SCI_GOTOPOS, 7);
        QTest::keyClick(&e, Qt::Key_Return);
        QCOMPARE(e.allText(), QStringLiteral("  if x:\n  \t"));

        CodeEditor plain;
        sendTo(plain, Sci::SCI_SETEOLMODE, Sci::SC_EOL_LF);
        plain.setAllText(QStringLiteral("  if x:"));
        sendTo(plain, Sci::SCI_GOTOPOS, 7);
        QTest::keyClick(&plain, Qt::Key_Return);
        QCOMPARE(plain.allText(), QStringLiteral("  if x:\n  "));
    }

    void closingBraceReindents()
    {
        CodeEditor e;
        sendTo(e, Sci::SCI_SETEOLMODE, Sci::SC_EOL_LF);
        e.setAllText(QStringLiteral("  {\n        "));
        sendTo(e, Sci::SCI_GOTOPOS, sci::length(&e));
        type(e, "}");
        QCOMPARE(e.allText(), QStringLiteral("  {\n  }"));
        QCOMPARE(caret(e), long(sci::length(&e)));
    }

    void bracketNavigation()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("a(b)c"));
        sendTo(e, Sci::SCI_GOTOPOS, 4); // after ")"
        QVERIFY(e.goToMatchingBrace());
        QCOMPARE(caret(e), 2L);
        sendTo(e, Sci::SCI_GOTOPOS, 1); // before "("
        QVERIFY(e.goToMatchingBrace());
        QCOMPARE(caret(e), 3L);
        QVERIFY(e.selectToMatchingBrace());
        QCOMPARE(e.selectedText(), QStringLiteral("(b)"));
        sendTo(e, Sci::SCI_GOTOPOS, 0);
        QVERIFY(!e.goToMatchingBrace());
    }

    void expandAndShrink()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("x\nfoo(bar, baz)\ny"));
        sendTo(e, Sci::SCI_GOTOPOS, 7); // inside "bar"
        const QStringList steps{QStringLiteral("bar"),
                                QStringLiteral("bar, baz"),
                                QStringLiteral("(bar, baz)"),
                                QStringLiteral("foo(bar, baz)"),
                                QStringLiteral("x\nfoo(bar, baz)\ny")};
        for (const QString &step : steps) {
            e.expandSelection();
            QCOMPARE(e.selectedText(), step);
        }
        for (qsizetype i = steps.size() - 2; i >= 0; --i) {
            e.shrinkSelection();
            QCOMPARE(e.selectedText(), steps.at(i));
        }
        e.shrinkSelection();
        QVERIFY(!e.hasSelection());

        // A selection changed by hand forgets the history.
        e.expandSelection();
        e.expandSelection();
        sendTo(e, Sci::SCI_GOTOPOS, 0);
        e.shrinkSelection();
        QVERIFY(!e.hasSelection());
    }

    void droppedFiles()
    {
        QTemporaryDir root;
        QTemporaryDir outside;
        DropEditor e;
        e.resize(400, 300);
        e.setWorkspaceRoot(root.path());
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(root.filePath("a.txt")),
                      QUrl::fromLocalFile(root.filePath("sub/b.md")),
                      QUrl::fromLocalFile(outside.filePath("c.txt")),
                      QUrl(QStringLiteral("https://example.com/x"))});
        QDropEvent drop(QPointF(1, 1), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        e.dropEvent(&drop);
        QCOMPARE(e.allText(), QStringLiteral("a.txt sub/b.md ") + outside.filePath("c.txt"));

        QMimeData tab;
        tab.setData(QStringLiteral("application/x-orvelle-tab"), "1");
        tab.setUrls({QUrl::fromLocalFile(root.filePath("z"))});
        QDragEnterEvent enter(QPoint(1, 1), Qt::MoveAction, &tab, Qt::LeftButton, Qt::NoModifier);
        enter.setAccepted(false);
        e.dragEnterEvent(&enter);
        QVERIFY(!enter.isAccepted());
    }
};

QTEST_MAIN(TestCodeEditorTyping)
#include "tst_codeeditortyping.moc"
