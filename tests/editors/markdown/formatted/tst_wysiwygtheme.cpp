#include "app/config/fontconfig.h"
#include "app/themes/markdownstyle.h"
#include "editors/markdown/formatted/wysiwygeditor.h"
#include "editors/markdown/richtext/mdproperty.h"
#include "window/viewapi/contenttheme.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

namespace {

QTextBlock blockWithText(const QTextDocument *document, const QString &text)
{
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        if (block.text().contains(text))
            return block;
    }
    return {};
}

QColor foregroundAt(const QTextBlock &block, int offset = 0)
{
    return WysiwygEditor::fragmentAt(block, block.position() + offset)
        .charFormat()
        .foreground()
        .color();
}

ContentTheme ownStyle(const QColor &text, double pointSize)
{
    ContentTheme theme;
    theme.hasMarkdownTheme = true;
    theme.markdownColors = MarkdownStyle::lightDefaults();
    theme.markdownColors.text = text;
    theme.markdownFont = QFont(QStringLiteral("Sans"));
    theme.markdownFont.setPointSizeF(pointSize);
    return theme;
}

} // namespace

// The look of the formatted document follows the colours, the font and the zoom, and never
// reaches the note's Markdown.
class TestWysiwygTheme : public QObject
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
    }

    void zoomScalesTheFont_data()
    {
        QTest::addColumn<double>("points");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("expected");
        QTest::newRow("1.5 of 12") << 12.0 << 1.5 << 18.0;
        QTest::newRow("never below one point") << 1.5 << 0.5 << 1.0;
        QTest::newRow("no zoom") << 11.0 << 1.0 << 11.0;
    }
    void zoomScalesTheFont()
    {
        QFETCH(double, points);
        QFETCH(double, zoom);
        QFETCH(double, expected);
        WysiwygEditor editor;
        editor.setContentStyle(ownStyle(QColor(20, 20, 20), points));
        editor.setZoomFactor(zoom);
        QCOMPARE(editor.document()->defaultFont().pointSizeF(), expected);
        QCOMPARE(editor.contentFont().pointSizeF(), points);
    }

    void darkStyleGivesDarkBackground()
    {
        WysiwygEditor editor;
        editor.setContentStyle(ownStyle(QColor(230, 230, 230), 11));
        QVERIFY(editor.isDarkTheme());
        QVERIFY(editor.styleSheet().contains(QStringLiteral("background-color:#1e1e1e")));
        QVERIFY(editor.styleSheet().contains(QStringLiteral("selection-background-color:#264f78")));
        editor.setContentStyle(ownStyle(QColor(20, 20, 20), 11));
        QVERIFY(!editor.isDarkTheme());
        QVERIFY(editor.styleSheet().contains(QStringLiteral("selection-background-color:#a8cdfa")));
    }

    void themePassesKeepTheNote()
    {
        const QString md = QStringLiteral(
            "# Título\n\nTexto com `código`, [link](https://exemplo.org) e #etiqueta.\n\n"
            "> [!WARNING]\n> Linha um\n> Linha dois\n\nDepois[^1] do aviso.\n\n"
            ":::tip\nDentro\n:::\n\n```python\nx = 1\n```\n\n[^1]: Nota.\n");
        WysiwygEditor editor;
        editor.loadMarkdown(md);
        QCOMPARE(editor.markdown(), md);
        QVERIFY(!editor.document()->isModified());
        editor.setContentStyle(ownStyle(QColor(230, 230, 230), 14));
        editor.setZoomFactor(1.3);
        QVERIFY(!editor.document()->isModified());
        QCOMPARE(editor.markdown(), md);

        // After an edit the look of a change keeps the modified flag set.
        QTextCursor cursor(editor.document());
        cursor.movePosition(QTextCursor::End);
        cursor.insertText(QStringLiteral("x"));
        editor.setContentStyle(ownStyle(QColor(20, 20, 20), 11));
        QVERIFY(editor.document()->isModified());
    }

    void headingSizes_data()
    {
        QTest::addColumn<double>("points");
        QTest::addColumn<double>("expected");
        QTest::newRow("12 points") << 12.0 << 21.6;
    }
    void headingSizes()
    {
        QFETCH(double, points);
        QFETCH(double, expected);
        WysiwygEditor editor;
        editor.setContentStyle(ownStyle(QColor(20, 20, 20), points));
        editor.loadMarkdown(QStringLiteral("# Grande\n\nCorpo\n"));
        const QTextBlock heading = editor.document()->begin();
        const QTextCharFormat format = WysiwygEditor::fragmentAt(heading, 0).charFormat();
        QVERIFY(qAbs(format.fontPointSize() - expected) < 0.01);
        QCOMPARE(format.foreground().color(), editor.contentColors().heading);
    }

    void calloutsAndBoxesAreTinted()
    {
        WysiwygEditor editor;
        editor.setContentStyle(ownStyle(QColor(20, 20, 20), 12));
        editor.loadMarkdown(QStringLiteral("> [!WARNING]\n>\n> Um\n>\n> Dois\n\nDepois\n\n"
                                           ":::tip\nDentro\n:::\n"));
        const QTextDocument *doc = editor.document();
        const QColor amber(138, 90, 0);
        const QTextBlock title = doc->begin();
        const QTextBlock one = blockWithText(doc, QStringLiteral("Um"));
        const QTextBlock two = blockWithText(doc, QStringLiteral("Dois"));
        QVERIFY(title != one && one != two);
        for (const QTextBlock &block : {title, one, two}) {
            QColor back = block.blockFormat().background().color();
            QCOMPARE(back.rgb(), amber.rgb());
            QCOMPARE(back.alpha(), 20);
        }
        QCOMPARE(foregroundAt(title), amber);
        QVERIFY(WysiwygEditor::fragmentAt(title, title.position()).charFormat().fontWeight()
                >= 700);
        // Margins only at the ends of the callout.
        QVERIFY(title.blockFormat().topMargin() > 0);
        QCOMPARE(one.blockFormat().topMargin(), 0.0);
        QCOMPARE(one.blockFormat().bottomMargin(), 0.0);
        QVERIFY(two.blockFormat().bottomMargin() > 0);
        const double f = 12;
        const QTextBlock after = blockWithText(doc, QStringLiteral("Depois"));
        QVERIFY(qAbs(after.blockFormat().topMargin() - (f * 96 / 72 * 1.5 + 0.7 * f)) < 0.01);

        const QColor green(25, 115, 53);
        const QTextBlock inside = blockWithText(doc, QStringLiteral("Dentro"));
        QCOMPARE(inside.blockFormat().background().color().rgb(), green.rgb());
        QCOMPARE(inside.blockFormat().leftMargin(), 16.0);
    }

    void boxInOneParagraphEndsThere()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral(":::tip Dica\nDentro\n:::\n\nFora da caixa\n"));
        const QTextBlock outside = blockWithText(editor.document(), QStringLiteral("Fora"));
        QCOMPARE(outside.blockFormat().background().style(), Qt::NoBrush);
        QCOMPARE(outside.blockFormat().leftMargin(), 0.0);
    }

    void farBoxDoesNotTint()
    {
        QString md = QStringLiteral(":::tip\n");
        for (int i = 0; i < 70; ++i)
            md += QStringLiteral("linha %1\n\n").arg(i);
        WysiwygEditor editor;
        editor.loadMarkdown(md);
        const QTextBlock last = editor.document()->lastBlock();
        QCOMPARE(last.blockFormat().background().style(), Qt::NoBrush);
        QVERIFY(!WysiwygEditor::boxColorAt(last, false).isValid());
        QVERIFY(
            WysiwygEditor::boxColorAt(editor.document()->findBlockByNumber(3), false).isValid());
    }

    void definitionsHangAndRestyleIsQuiet()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("Termo\n: Definição do termo\n"));
        QTextBlock hanging;
        for (QTextBlock b = editor.document()->begin(); b.isValid(); b = b.next()) {
            if (b.blockFormat().textIndent() < 0)
                hanging = b;
        }
        if (hanging.isValid()) {
            QCOMPARE(hanging.blockFormat().textIndent(), -24.0);
            QVERIFY(hanging.blockFormat().leftMargin() >= 24.0);
        }
        // Restyling what is already styled writes nothing.
        const int revision = editor.document()->revision();
        editor.restyleRange(0, editor.document()->characterCount());
        QCOMPARE(editor.document()->revision(), revision);
    }

    void codeIsColouredByLanguage()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("```python\n# nota\nx = 1\n```\n\nTexto\n\n"
                                           "```\n# nada\n```\n"));
        const QTextBlock comment = blockWithText(editor.document(), QStringLiteral("# nota"));
        const QTextBlock plain = blockWithText(editor.document(), QStringLiteral("# nada"));
        const QColor commentColour = editor.syntaxColors().at(0);
        QCOMPARE(foregroundAt(comment, 2), commentColour);
        QCOMPARE(foregroundAt(plain, 2), editor.contentColors().code);

        // A change of the code colours alone recolours without touching the modified flag.
        SyntaxColors changed = FontConfig::instance().syntaxColors(2);
        const SyntaxColors before = changed;
        changed.colors[0] = QColor(0, 128, 0);
        FontConfig::instance().setSyntaxColors(changed);
        QVERIFY(!editor.document()->isModified());
        QCOMPARE(foregroundAt(comment, 2), editor.syntaxColors().at(0));
        QVERIFY(editor.markdown().startsWith(QStringLiteral("```python\n# nota\n")));
        FontConfig::instance().setSyntaxColors(before);
    }

    void languageOfACodeBlock()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(QStringLiteral("```\nx = 1\n```\n"));
        editor.setCodeBlockLanguage(editor.document()->begin(), QStringLiteral("py"));
        QCOMPARE(editor.markdown(), QStringLiteral("```py\nx = 1\n```\n"));
        editor.setCodeBlockLanguage(editor.document()->begin(), QString());
        QCOMPARE(editor.markdown(), QStringLiteral("```\nx = 1\n```\n"));
    }

    void inlineKinds()
    {
        WysiwygEditor editor;
        editor.loadMarkdown(
            QStringLiteral("Um ==marcado== e <kbd>Ctrl</kbd> e <mark>isso</mark>.\n"));
        const QTextBlock block = editor.document()->begin();
        const int marked = block.text().indexOf(QStringLiteral("marcado"));
        QCOMPARE(WysiwygEditor::fragmentAt(block, block.position() + marked)
                     .charFormat()
                     .background()
                     .color(),
                 QColor(253, 224, 71));
        QCOMPARE(editor.markdown(),
                 QStringLiteral("Um ==marcado== e <kbd>Ctrl</kbd> e <mark>isso</mark>.\n"));
    }
};

QTEST_MAIN(TestWysiwygTheme)
#include "tst_wysiwygtheme.moc"
