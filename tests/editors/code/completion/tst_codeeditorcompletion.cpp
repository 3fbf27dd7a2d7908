#include "codeintel/snippets/snippets.h"
#include "editors/code/codeeditor.h"
#include "editors/code/codeeditorsettingssource.h"
#include "editors/code/sci.h"

#include <QListWidget>
#include <QtTest>

namespace {

using Sci = QsciScintillaBase;

long sendTo(CodeEditor &e, unsigned int m, long w = 0, long l = 0)
{
    return sci::send(&e, m, w, l);
}

snippets::Snippet snippet(const QString &prefix, const QString &body)
{
    snippets::Snippet s;
    s.prefix = prefix;
    s.body = body;
    return s;
}

// Puts the caret at the end of the text.
void atEnd(CodeEditor &e, const QString &text)
{
    e.setAllText(text);
    sendTo(e, Sci::SCI_GOTOPOS, sci::length(&e));
}

} // namespace

class TestCodeEditorCompletion : public QObject
{
    Q_OBJECT

private slots:
    void init()
    {
        CodeEditorSettingsSource::instance().setSettings(CodeEditorSettings{});
        snippets::setActive({snippet(QStringLiteral("prif"), QStringLiteral("printf(\"$1\");$0")),
                             snippet(QStringLiteral("print"), QStringLiteral("print($1)"))});
    }

    void documentWordsIgnoreCase()
    {
        CodeEditor e;
        atEnd(e, QStringLiteral("print private Priority x\npri"));
        e.showCompletions();
        QCOMPARE(e.completionItems(), (QStringList{"prif", "print", "Priority", "private"}));
        // "print" is a document word, so its snippet is not offered; "prif" is.
        QCOMPARE(e.completionTypes(),
                 (QList<int>{CodeEditor::SnippetKind,
                             CodeEditor::WordKind,
                             CodeEditor::WordKind,
                             CodeEditor::WordKind}));
        QVERIFY(sendTo(e, Sci::SCI_AUTOCACTIVE));
    }

    void keywordsComeLastAndOnce()
    {
        CodeEditor e;
        e.setLanguage(QStringLiteral("py"));
        atEnd(e, QStringLiteral("import importer\nimp"));
        e.showCompletions();
        const QStringList items = e.completionItems();
        QCOMPARE(items.count(QStringLiteral("import")), 1);
        QCOMPARE(e.completionTypes().at(items.indexOf(QStringLiteral("import"))),
                 int(CodeEditor::KeywordKind));
        QCOMPARE(items.first(), QStringLiteral("import"));
        QCOMPARE(items.at(1), QStringLiteral("importer"));

        CodeEditorSettings off;
        off.completeKeywords = false;
        CodeEditorSettingsSource::instance().setSettings(off);
        atEnd(e, QStringLiteral("whi"));
        e.showCompletions();
        QVERIFY(!e.completionItems().contains(QStringLiteral("while")));
    }

    void nothingAfterBlank()
    {
        CodeEditor e;
        atEnd(e, QStringLiteral("print "));
        e.showCompletions();
        QVERIFY(e.completionItems().isEmpty());
        QVERIFY(!sendTo(e, Sci::SCI_AUTOCACTIVE));
    }

    void symbolsAndProvider()
    {
        CodeEditor e;
        e.setCompletionSymbols({QStringLiteral("alphaSymbol")});
        e.setSymbolSource([] { return QStringList{QStringLiteral("alphaSource")}; });
        atEnd(e, QStringLiteral("alp"));
        e.showCompletions();
        QCOMPARE(e.completionItems(), (QStringList{"alphaSource", "alphaSymbol"}));
        QCOMPARE(e.completionTypes(), (QList<int>{CodeEditor::SymbolKind, CodeEditor::SymbolKind}));

        int asked = 0;
        e.setCompletionProvider([&asked](CodeEditor::CompletionRequest &request) {
            ++asked;
            request.items = {QStringLiteral("fromServer")};
            request.kinds = {5};
            request.prefix = QStringLiteral("alp");
            return true;
        });
        e.showCompletions();
        QCOMPARE(asked, 1);
        QCOMPARE(e.completionItems(), (QStringList{"fromServer"}));
        e.showWordCompletions();
        QCOMPARE(asked, 1);
        QCOMPARE(e.completionItems(), (QStringList{"alphaSource", "alphaSymbol"}));
    }

    void outsideListFormat()
    {
        CodeEditor e;
        atEnd(e, QStringLiteral("x"));
        e.updateCompletionList({QStringLiteral("a\x1e"
                                               "b"),
                                QStringLiteral("c"),
                                QStringLiteral("d")},
                               QStringLiteral("x"),
                               {1, 2});
        QCOMPARE(e.completionTypes(), (QList<int>{-1, -1, -1}));
        QCOMPARE(e.completionListBytes(), QByteArray("a b\nc\nd"));

        e.updateCompletionList({QStringLiteral("PRINT")}, QStringLiteral("pri"), {5});
        // "print" equals an item apart from case; "prif" is added as a snippet.
        QCOMPARE(e.completionItems(), (QStringList{"PRINT", "prif"}));
        QCOMPARE(e.completionListBytes(),
                 QByteArray("PRINT\x1e"
                            "5\nprif\x1e"
                            "3"));

        e.updateCompletionList({}, QStringLiteral("zzz"), {});
        QVERIFY(e.completionItems().isEmpty());
        QVERIFY(!sendTo(e, Sci::SCI_AUTOCACTIVE));
    }

    void imagesRegisteredOnce()
    {
        CodeEditor e;
        e.registerCompletionImages();
        const QString key = e.completionImageKey();
        QVERIFY(!key.isEmpty());
        e.registerCompletionImages();
        QCOMPARE(e.completionImageKey(), key);
        sendTo(e, Sci::SCI_SETZOOM, 10);
        e.registerCompletionImages();
        QVERIFY(e.completionImageKey() != key);
    }

    void lspKinds_data()
    {
        QTest::addColumn<int>("lsp");
        QTest::addColumn<int>("kind");
        QTest::newRow("text") << 1 << 1;
        QTest::newRow("method") << 2 << 5;
        QTest::newRow("constructor") << 4 << 5;
        QTest::newRow("field") << 5 << 6;
        QTest::newRow("constant") << 21 << 6;
        QTest::newRow("interface") << 8 << 7;
        QTest::newRow("type parameter") << 25 << 7;
        QTest::newRow("module") << 9 << 8;
        QTest::newRow("keyword") << 14 << 2;
        QTest::newRow("snippet") << 15 << 3;
        QTest::newRow("other") << 17 << 9;
    }

    void lspKinds()
    {
        QFETCH(int, lsp);
        QFETCH(int, kind);
        QCOMPARE(CodeEditor::completionKindForLsp(lsp), kind);
    }

    void expandSnippet()
    {
        CodeEditor e;
        sendTo(e, Sci::SCI_SETUSETABS, 0);
        sendTo(e, Sci::SCI_SETINDENT, 2);
        atEnd(e, QStringLiteral("  prif"));
        QVERIFY(e.expandSnippetAtCaret());
        QCOMPARE(e.allText(), QStringLiteral("  printf(\"\");"));
        QVERIFY(e.isSnippetActive());
        QCOMPARE(sci::currentPos(&e), 10L);

        atEnd(e, QStringLiteral("nosuch"));
        QVERIFY(!e.expandSnippetAtCaret());
        sendTo(e, Sci::SCI_SETSEL, 0, 2);
        QVERIFY(!e.expandSnippetAtCaret());
    }

    void pickedSnippetExpands()
    {
        CodeEditor e;
        e.resize(400, 200);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        atEnd(e, QStringLiteral("pri"));
        e.showCompletions();
        QVERIFY(sendTo(e, Sci::SCI_AUTOCACTIVE));
        // Scintilla's list window is named for the application's style sheet.
        int named = 0;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (w->objectName() == QLatin1String("codeCompletionPopup")) {
                QVERIFY(qobject_cast<QListWidget *>(w));
                ++named;
            }
        }
        QCOMPARE(named, 1);
        sci::sendText(&e, Sci::SCI_AUTOCSELECT, 0, "prif");
        sendTo(e, Sci::SCI_AUTOCCOMPLETE);
        QTRY_COMPARE(e.allText(), QStringLiteral("printf(\"\");"));
    }

    void triggerOpensListAfterTyping()
    {
        CodeEditor e;
        e.setAllText(QStringLiteral("print\n"));
        sendTo(e, Sci::SCI_GOTOPOS, sci::length(&e));
        e.setCompletionTrigger([](char32_t c) { return c == U't'; });
        QTest::keyClicks(&e, QStringLiteral("pr"));
        QCoreApplication::processEvents();
        QVERIFY(e.completionItems().isEmpty());
        QTest::keyClicks(&e, QStringLiteral("int"));
        QTRY_VERIFY(!e.completionItems().isEmpty());
    }
};

QTEST_MAIN(TestCodeEditorCompletion)
#include "tst_codeeditorcompletion.moc"
