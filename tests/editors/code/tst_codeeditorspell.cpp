#include "app/config/spellservice.h"
#include "editors/code/codeeditor.h"
#include "editors/code/codeeditorsettingssource.h"
#include "editors/code/sci.h"

#include <QtTest>

namespace {

using Sci = QsciScintillaBase;

long sendTo(const CodeEditor &e, unsigned int m, long w = 0, long l = 0)
{
    return sci::send(&e, m, w, l);
}

// The texts the spelling indicator covers, in order.
QStringList underlined(const CodeEditor &e)
{
    QStringList words;
    const long length = sci::length(&e);
    long pos = 0;
    while (pos < length) {
        const long end = sendTo(e, Sci::SCI_INDICATOREND, CodeEditor::SpellIndicator, pos);
        if (sendTo(e, Sci::SCI_INDICATORVALUEAT, CodeEditor::SpellIndicator, pos))
            words.append(QString::fromUtf8(sci::textRange(&e, pos, end)));
        if (end <= pos)
            break;
        pos = end;
    }
    return words;
}

} // namespace

class TestCodeEditorSpell : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        SpellService &spell = SpellService::instance();
        spell.setLanguages({QStringLiteral("en_US")});
        spell.enabled = true;
        if (spell.isCorrect(QStringLiteral("wrnog")))
            QSKIP("the en_US dictionary is not installed");
    }

    void init()
    {
        CodeEditorSettingsSource::instance().setSettings(CodeEditorSettings{});
        SpellService::instance().enabled = true;
    }

    void plainTextChecksEveryWord()
    {
        CodeEditor e;
        e.resize(600, 300);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        e.setFilePath(QStringLiteral("/tmp/notes.txt"));
        e.setAllText(QStringLiteral("The wrnog house xq zz sentense\napple_wrnogx2houze"));
        e.checkVisibleSpelling();
        // Two-letter words are never looked at; digits and underscores split words.
        QCOMPARE(underlined(e),
                 (QStringList{QStringLiteral("wrnog"),
                              QStringLiteral("sentense"),
                              QStringLiteral("wrnogx"),
                              QStringLiteral("houze")}));
    }

    void afterEmojiAtTheRightPlace()
    {
        CodeEditor e;
        e.resize(600, 300);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        e.setAllText(QStringLiteral("\u00e9\u00e9 \U0001F600 wrnog"));
        e.checkVisibleSpelling();
        QCOMPARE(underlined(e), QStringList{QStringLiteral("wrnog")});
        // "éé" (4 bytes, too short to check), a space, the emoji (4 bytes), a space.
        QVERIFY(sendTo(e, Sci::SCI_INDICATORVALUEAT, CodeEditor::SpellIndicator, 10));
        QVERIFY(!sendTo(e, Sci::SCI_INDICATORVALUEAT, CodeEditor::SpellIndicator, 9));
    }

    void codeChecksOnlyCommentsAndStrings()
    {
        CodeEditor e;
        e.resize(600, 300);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        e.setFilePath(QStringLiteral("/tmp/main.cpp"));
        e.setAllText(QStringLiteral("int wrnog = 0; // a wrnog comment\n"
                                    "const char *s = \"sentense\";\n"));
        e.checkVisibleSpelling();
        QCOMPARE(underlined(e), (QStringList{QStringLiteral("wrnog"), QStringLiteral("sentense")}));
        const long comment = QByteArray("int wrnog = 0; // a ").size();
        QVERIFY(sendTo(e, Sci::SCI_INDICATORVALUEAT, CodeEditor::SpellIndicator, comment));
        QVERIFY(!sendTo(e, Sci::SCI_INDICATORVALUEAT, CodeEditor::SpellIndicator, 4));
    }

    void onlyVisibleLinesAndAfterScrolling()
    {
        CodeEditor e;
        e.resize(600, 200);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        QString text = QStringLiteral("wrnog top\n");
        for (int i = 0; i < 600; ++i)
            text += QStringLiteral("plain line\n");
        text += QStringLiteral("houze bottom\n");
        e.setAllText(text);
        e.checkVisibleSpelling();
        QCOMPARE(underlined(e), QStringList{QStringLiteral("wrnog")});

        // Scrolling starts the timer; the next pass marks the new lines and drops the old.
        e.goToLine(601);
        QTRY_COMPARE(underlined(e), QStringList{QStringLiteral("houze")});
    }

    void disabledRemovesEveryMark()
    {
        CodeEditor e;
        e.resize(600, 300);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        e.setAllText(QStringLiteral("wrnog houze"));
        e.checkVisibleSpelling();
        QCOMPARE(underlined(e).size(), 2);
        SpellService::instance().enabled = false;
        e.checkVisibleSpelling();
        QVERIFY(underlined(e).isEmpty());
    }

    void editsRestartTheTimer()
    {
        CodeEditor e;
        e.resize(600, 300);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        e.insertAtCaret(QStringLiteral("a wrnog word"));
        QTRY_COMPARE(underlined(e), QStringList{QStringLiteral("wrnog")});
    }
};

QTEST_MAIN(TestCodeEditorSpell)
#include "tst_codeeditorspell.moc"
