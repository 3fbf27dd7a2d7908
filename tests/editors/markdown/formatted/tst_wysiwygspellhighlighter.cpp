#include "app/config/appconfig.h"
#include "app/config/spellservice.h"
#include "app/themes/markdownstyle.h"
#include "editors/markdown/formatted/wysiwygeditor.h"
#include "editors/markdown/formatted/wysiwygspellhighlighter.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

namespace {

// The words the highlighter underlines, in document order.
QStringList underlined(const QTextDocument *document)
{
    QStringList out;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (const QTextLayout::FormatRange &range : block.layout()->formats()) {
            if (range.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                out << block.text().mid(range.start, range.length);
        }
    }
    return out;
}

} // namespace

// Misspelt words are underlined in the layout only, never in code, links, inline items or web
// addresses; code typed in a fence is coloured by the same pass.
class TestWysiwygSpellHighlighter : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_profile;

private slots:
    void initTestCase()
    {
        QVERIFY(m_profile.isValid());
        qputenv("ORVELLE_PROFILE_DIR", m_profile.path().toLocal8Bit());
        MarkdownStyle::instance().setDark(0);
        AppConfig::instance().setSpelling(true, {QStringLiteral("en_US")});
        SpellService &spell = SpellService::instance();
        spell.setLanguages({QStringLiteral("en_US")});
        spell.enabled = true;
        spell.preload();
        QTRY_VERIFY_WITH_TIMEOUT(spell.isLoaded(), 20000);
        if (spell.isCorrect(QStringLiteral("wrnog")))
            QSKIP("the en_US dictionary is not installed");
    }

    void onlyPlainWordsAreLookedUp()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(
            QStringLiteral("The wrnog word, `wrnog` code, [wrnog](https://x.org) and [[wrnog]] and "
                           "https://wrnog.example/wrnog and www.wrnog.com and xq.\n"));
        editor.spellHighlighter()->rehighlight();
        QCOMPARE(underlined(editor.document()), QStringList{QStringLiteral("wrnog")});
        // The underline is the layout's: the note and its modified flag are untouched.
        QVERIFY(!editor.document()->isModified());
    }

    void wordRunningIntoAnExclusionIsWhole()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("Some wrnog`code` here.\n"));
        editor.spellHighlighter()->rehighlight();
        QCOMPARE(underlined(editor.document()), QStringList{QStringLiteral("wrnogcode")});
    }

    void readingModeDrawsNoUnderline()
    {
        WysiwygEditor editor;
        editor.setReadingMode(true);
        editor.loadMarkdown(QStringLiteral("The wrnog word.\n"));
        QVERIFY(underlined(editor.document()).isEmpty());
        editor.setReadingMode(false);
        editor.spellHighlighter()->rehighlight();
        QCOMPARE(underlined(editor.document()), QStringList{QStringLiteral("wrnog")});
    }

    void switchedOffLooksNothingUp()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("The wrnog word.\n"));
        AppConfig::instance().setSpelling(false, {QStringLiteral("en_US")});
        QVERIFY(underlined(editor.document()).isEmpty());
        AppConfig::instance().setSpelling(true, {QStringLiteral("en_US")});
        QCOMPARE(underlined(editor.document()), QStringList{QStringLiteral("wrnog")});
    }

    void typedCodeIsColouredAtOnce()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("```python\nx = 1\n```\n"));
        // The highlighter's first pass over a new document runs from the event loop.
        QCoreApplication::processEvents();
        QTextCursor cursor(editor.document()->begin());
        cursor.movePosition(QTextCursor::EndOfBlock);
        cursor.insertBlock();
        cursor.insertText(QStringLiteral("# comentário"));
        const QTextBlock typed = cursor.block();
        QVERIFY(typed.blockFormat().hasProperty(QTextFormat::BlockCodeFence));
        const QColor comment = editor.syntaxColors().at(0);
        bool coloured = false;

        for (const QTextLayout::FormatRange &range : typed.layout()->formats())
            coloured
                = coloured || (range.start == 0 && range.format.foreground().color() == comment);
        QVERIFY(coloured);
    }
};

QTEST_MAIN(TestWysiwygSpellHighlighter)
#include "tst_wysiwygspellhighlighter.moc"
