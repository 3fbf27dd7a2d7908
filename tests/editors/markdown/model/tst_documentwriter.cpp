#include "editors/markdown/model/documentfill.h"
#include "editors/markdown/model/documentwriter.h"
#include "editors/markdown/richtext/mdproperty.h"
#include "editors/markdown/richtext/writestate.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QtTest>

using namespace wysiwyg;

namespace {

QString roundTrip(const QString &text)
{
    QTextDocument doc;
    fillDocument(text, &doc, QTextCharFormat());
    return toMarkdown(&doc);
}

QTextTable *firstTable(QTextDocument &doc)
{
    for (QTextFrame *f : doc.rootFrame()->childFrames()) {
        if (auto *t = qobject_cast<QTextTable *>(f))
            return t;
    }
    return nullptr;
}

} // namespace

class TestDocumentWriter : public QObject
{
    Q_OBJECT

private slots:
    void endings()
    {
        QTextDocument empty;
        QCOMPARE(toMarkdown(&empty), QStringLiteral("\n"));
        QCOMPARE(toMarkdown(nullptr), QString());

        QTextDocument plain;
        plain.setPlainText(QStringLiteral("texto"));
        QCOMPARE(toMarkdown(&plain), QStringLiteral("texto\n"));

        QTextDocument filled;
        fillDocument(QString(), &filled, {});
        QVERIFY(!filled.property(kTrailingNewlinesProperty).isValid());
        QCOMPARE(toMarkdown(&filled), QStringLiteral("\n"));

        QCOMPARE(roundTrip(QStringLiteral("a")), QStringLiteral("a"));
        QCOMPARE(roundTrip(QStringLiteral("a\n\n\n")), QStringLiteral("a\n\n\n"));
    }

    void frontMatter()
    {
        QTextDocument doc;
        fillDocument(QStringLiteral("---\na: 1\n---\n\n\ncorpo\n"), &doc, {});
        QCOMPARE(doc.property(kFrontMatterProperty).toString(), QStringLiteral("---\na: 1\n---"));
        QCOMPARE(doc.property(kFrontMatterSeparatorProperty).toString(), QStringLiteral("\n\n\n"));
        QCOMPARE(toMarkdown(&doc), QStringLiteral("---\na: 1\n---\n\n\ncorpo\n"));

        QCOMPARE(roundTrip(QStringLiteral("---\na: 1\n---\n")), QStringLiteral("---\na: 1\n---\n"));

        QTextDocument missing;
        missing.setPlainText(QStringLiteral("corpo"));
        missing.setProperty(kFrontMatterProperty, QStringLiteral("---\nb: 2\n---"));
        QCOMPARE(toMarkdown(&missing), QStringLiteral("---\nb: 2\n---\n\ncorpo\n"));
    }

    void beginBlockSeparations()
    {
        WriteState s;
        s.beginBlock(false, false, 0);
        QVERIFY(s.out.isEmpty());
        s.out = QStringLiteral("> a");
        s.lastQuoteDepth = 2;
        s.beginBlock(false, false, 2);
        QCOMPARE(s.out, QStringLiteral("> a\n> >\n"));
        s.out = QStringLiteral("- a");
        s.prevListItem = true;
        s.extraBlankLines = 1;
        s.beginBlock(true, false, 0);
        QCOMPARE(s.out, QStringLiteral("- a\n\n"));
        s.pendingItemMarker = QStringLiteral("- ");
        s.out = QStringLiteral("x");
        s.beginBlock(false, false, 0);
        QCOMPARE(s.out, QStringLiteral("x"));
        QCOMPARE(s.takeItemMarker(QStringLiteral("  ```")), QStringLiteral("- ```"));
        QVERIFY(s.pendingItemMarker.isEmpty());
    }

    void quotedParagraphs()
    {
        QCOMPARE(roundTrip(QStringLiteral("> > um\n> >\n> > dois\n")),
                 QStringLiteral("> > um\n> >\n> > dois\n"));
        QCOMPARE(roundTrip(QStringLiteral(">um\n")), QStringLiteral(">um\n"));
    }

    void rawBlocks()
    {
        WriteState s;
        QTextBlockFormat f;
        f.setProperty(RawQuoteDepth, 1);
        writeRawBlock(s, f, QStringLiteral("a\n\nb"));
        QCOMPARE(s.out, QStringLiteral("> a\n>\n> b"));
        QCOMPARE(prefixLines(QStringLiteral("a") + kLineBreak + QStringLiteral("b"),
                             QStringLiteral("- "),
                             QStringLiteral("  ")),
                 QStringLiteral("- a\n  b"));

        // A generated block spread over several document blocks is written once.
        QTextDocument doc;
        QTextCursor c(&doc);
        QTextBlockFormat raw;
        raw.setProperty(RawBlockSource, QStringLiteral("```mermaid\nA-->B\n```"));
        raw.setProperty(RawBlockId, 1);
        c.setBlockFormat(raw);
        c.insertText(QStringLiteral("desenho"));
        c.insertBlock(raw);
        c.insertText(QStringLiteral("legenda"));
        QCOMPARE(toMarkdown(&doc), QStringLiteral("```mermaid\nA-->B\n```\n"));
    }

    void quotePrefixes()
    {
        QTextBlockFormat f;
        f.setProperty(QuotePrefix, QStringLiteral(">>"));
        QCOMPARE(quotePrefix(f, 2), QStringLiteral(">>"));
        QCOMPARE(quotePrefix(f, 1), QStringLiteral("> "));
        QCOMPARE(quotePrefix(QTextBlockFormat(), 3), QStringLiteral("> > > "));
    }

    void lineStartEscapes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("markdown");
        QTest::newRow("number") << "1. x"
                                << "1\\. x";
        QTest::newRow("paren number") << "12) y"
                                      << "12\\) y";
        QTest::newRow("hash") << "# x"
                              << "\\# x";
        QTest::newRow("dash alone") << "-"
                                    << "\\-";
        QTest::newRow("quote") << "> z"
                               << "\\> z";
        QTest::newRow("plain") << "1.5 kg"
                               << "1.5 kg";
    }
    void lineStartEscapes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, markdown);
        QTextDocument doc;
        QTextCursor(&doc).insertText(typed);
        QCOMPARE(toMarkdown(&doc), markdown + u'\n');
    }

    void rawFirstRunIsNotEscaped()
    {
        QTextDocument doc;
        fillDocument(QStringLiteral("!!! note Título\n    corpo\n"), &doc, {});
        QCOMPARE(toMarkdown(&doc), QStringLiteral("!!! note Título\n    corpo\n"));
    }

    void lists_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::newRow("star and plus") << "* a\n  + b\n";
        QTest::newRow("paren") << "1) a\n2) b\n";
        QTest::newRow("all ones") << "1. a\n1. b\n1. c\n";
        QTest::newRow("upper X") << "- [X] feito\n- [x] também\n- [ ] aberto\n";
        QTest::newRow("task continuation") << "- [ ] tarefa\n      continua\n  - sub\n";
        QTest::newRow("code on the item line") << "- ```sh\n  ls\n  ```\n- b\n";
        QTest::newRow("heading on the item line") << "- # T\n- b\n";
        QTest::newRow("two lists") << "- a\n\n1. b\n";
        QTest::newRow("loose list") << "1. um\n   - a\n\n2. dois\n";
        QTest::newRow("loose list in a quote") << "> - a\n>\n> - b\n";
        QTest::newRow("quote in item") << "- > citado\n- b\n";
    }
    void lists()
    {
        QFETCH(QString, markdown);
        QCOMPARE(roundTrip(markdown), markdown);
    }

    void newItemsFollowTightly()
    {
        // An item the editor adds copies its neighbour's format, source line included.
        QTextDocument doc;
        fillDocument(QStringLiteral("Texto\n\n- a\n- b\n"), &doc, {});
        QTextCursor c(doc.findBlockByNumber(1));
        c.movePosition(QTextCursor::EndOfBlock);
        c.insertBlock(c.blockFormat());
        c.insertText(QStringLiteral("novo"));
        QCOMPARE(toMarkdown(&doc), QStringLiteral("Texto\n\n- a\n- novo\n- b\n"));

        QTextDocument made;
        QTextCursor m(&made);
        QTextListFormat lf;
        lf.setStyle(QTextListFormat::ListDisc);
        m.createList(lf);
        m.insertText(QStringLiteral("x"));
        m.insertBlock();
        m.insertText(QStringLiteral("y"));
        QCOMPARE(toMarkdown(&made), QStringLiteral("- x\n- y\n"));
    }

    void emptyFence()
    {
        QCOMPARE(roundTrip(QStringLiteral("```js\n```\n")), QStringLiteral("```js\n```\n"));
        QCOMPARE(roundTrip(QStringLiteral("```\n\n```\n")), QStringLiteral("```\n\n```\n"));
    }

    void referenceDefinitionsStay()
    {
        const QString text = QStringLiteral("Ver [o guia][g].\n\n[g]: https://guia.com \"Guia\"\n");
        QCOMPARE(roundTrip(text), text);
    }

    void listNumbersFromOne()
    {
        QCOMPARE(roundTrip(QStringLiteral("0. a\n1. b\n")), QStringLiteral("1. a\n2. b\n"));
    }

    void codeBlocks_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::newRow("long tilde fence") << "~~~~\na\n~~~~\n";
        QTest::newRow("two fences in a row") << "```\na\n```\n```\nb\n```\n";
        QTest::newRow("indented, paragraph, indented") << "    a\n\np\n\n    b\n";
        QTest::newRow("tab indented") << "\tx = 1\n";
        QTest::newRow("fence in quote") << "> ```\n> a\n> ```\n";
    }
    void codeBlocks()
    {
        QFETCH(QString, markdown);
        QCOMPARE(roundTrip(markdown), markdown);
    }

    void headings()
    {
        QCOMPARE(roundTrip(QStringLiteral("Título\n=====\n")), QStringLiteral("Título\n=====\n"));
        QCOMPARE(roundTrip(QStringLiteral("### Título ###\n")), QStringLiteral("### Título ###\n"));
        QCOMPARE(roundTrip(QStringLiteral("## C#\n")), QStringLiteral("## C#\n"));

        QTextDocument doc;
        fillDocument(QStringLiteral("Título\n=====\n"), &doc, {});
        QTextCursor c(&doc);
        c.movePosition(QTextCursor::EndOfBlock);
        c.insertText(QStringLiteral(" novo e maior"));
        QCOMPARE(toMarkdown(&doc), QStringLiteral("Título novo e maior\n=====\n"));

        QTextDocument bold;
        QTextCursor b(&bold);
        QTextBlockFormat h;
        h.setHeadingLevel(2);
        b.setBlockFormat(h);
        QTextCharFormat strong;
        strong.setFontWeight(QFont::Bold);
        b.insertText(QStringLiteral("Forte"), strong);
        QCOMPARE(toMarkdown(&bold), QStringLiteral("## Forte\n"));
    }

    void links()
    {
        QCOMPARE(roundTrip(QStringLiteral("<https://a.com>\n")),
                 QStringLiteral("<https://a.com>\n"));
        QCOMPARE(roundTrip(QStringLiteral("<ana@exemplo.com>\n")),
                 QStringLiteral("<ana@exemplo.com>\n"));
        QCOMPARE(roundTrip(QStringLiteral("[ver](<a b.md>)\n")),
                 QStringLiteral("[ver](<a b.md>)\n"));
        QCOMPARE(roundTrip(QStringLiteral("[**forte** e *it*](x.md)\n")),
                 QStringLiteral("[**forte** e *it*](x.md)\n"));
    }

    void sharedEmphasis_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::newRow("code in bold") << "**use `x` agora.**\n";
        QTest::newRow("escape in bold") << "**a\\*b**\n";
        QTest::newRow("link in italic") << "*ver [o guia](g.md) hoje*\n";
        QTest::newRow("italic inside bold") << "**Não _adicione_ nada.**\n";
        QTest::newRow("underscores around stars") << "__a *b* c__\n";
        QTest::newRow("struck code") << "~~`velho` e texto~~\n";
        QTest::newRow("bold across a line break") << "**um\ndois**\n";
    }
    void sharedEmphasis()
    {
        QFETCH(QString, markdown);
        QCOMPARE(roundTrip(markdown), markdown);
    }

    void tables()
    {
        QCOMPARE(roundTrip(QStringLiteral("| a | b |\n| :-: | :-- |\n| 1 | 2 |\n")),
                 QStringLiteral("| a | b |\n| :-: | :-- |\n| 1 | 2 |\n"));
        // The delimiter row is written in one short form.
        QCOMPARE(roundTrip(QStringLiteral("|a|b|\n|:---|---:|\n|1|2|\n")),
                 QStringLiteral("| a | b |\n| :-- | --: |\n| 1 | 2 |\n"));

        QTextDocument doc;
        fillDocument(QStringLiteral("| a | b |\n| --- | --- |\n| x | y |\n"), &doc, {});
        QTextTable *table = firstTable(doc);
        QVERIFY(table);
        QTextCursor cell = table->cellAt(1, 0).lastCursorPosition();
        cell.insertText(QStringLiteral("|z"));
        cell.insertBlock();
        cell.insertText(QStringLiteral("segundo"));
        QCOMPARE(tableCellMarkdown(table->cellAt(1, 0), false), QStringLiteral("x\\|z<br>segundo"));
        // An alignment set in the editor without the delimiter's own property.
        QTextCursor header = table->cellAt(0, 1).firstCursorPosition();
        QTextBlockFormat f = header.blockFormat();
        f.clearProperty(ColumnAlign);
        f.setAlignment(Qt::AlignRight);
        header.setBlockFormat(f);
        QVERIFY(tableMarkdown(table).contains(QStringLiteral("| --- | --: |")));
        f.setAlignment(Qt::AlignLeft);
        header.setBlockFormat(f);
        QVERIFY(tableMarkdown(table).contains(QStringLiteral("| --- | --- |")));
    }

    void rawSpanEditedAndUnedited()
    {
        QTextDocument doc;
        fillDocument(QStringLiteral("Um ==marcado== aqui\n"), &doc, {});
        QCOMPARE(toMarkdown(&doc), QStringLiteral("Um ==marcado== aqui\n"));
        QTextCursor c(&doc);
        c.setPosition(3);
        c.setPosition(10, QTextCursor::KeepAnchor);
        QCOMPARE(c.selectedText(), QStringLiteral("marcado"));
        c.insertText(QStringLiteral("novo"), c.charFormat());
        QCOMPARE(toMarkdown(&doc), QStringLiteral("Um ==novo== aqui\n"));
    }
};

QTEST_MAIN(TestDocumentWriter)
#include "tst_documentwriter.moc"
