#include "editors/markdown/model/documentfill.h"
#include "editors/markdown/richtext/markdownwalk.h"
#include "editors/markdown/richtext/mdproperty.h"
#include "editors/markdown/richtext/readcontext.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>
#include <QtTest>

using namespace wysiwyg;

namespace {

struct Run
{
    QString text;
    QTextCharFormat format;
};

QList<Run> runsOf(const QTextBlock &block)
{
    QList<Run> runs;
    for (auto it = block.begin(); !it.atEnd(); ++it)
        runs.append({it.fragment().text(), it.fragment().charFormat()});
    return runs;
}

QList<QTextBlock> blocksOf(const QTextDocument &doc)
{
    QList<QTextBlock> out;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        out.append(b);
    return out;
}

Run runWithText(const QTextDocument &doc, const QString &text)
{
    for (const QTextBlock &b : blocksOf(doc)) {
        for (const Run &r : runsOf(b)) {
            if (r.text == text)
                return r;
        }
    }
    return {};
}

QTextBlock blockWithText(const QTextDocument &doc, const QString &text)
{
    for (const QTextBlock &b : blocksOf(doc)) {
        if (b.text() == text)
            return b;
    }
    return {};
}

} // namespace

class TestMarkdownWalk : public QObject
{
    Q_OBJECT

private slots:
    void byteColumns_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("index");
        QTest::newRow("ascii start") << QStringLiteral("abc") << 1 << 0;
        QTest::newRow("ascii middle") << QStringLiteral("abc") << 3 << 2;
        QTest::newRow("past the end") << QStringLiteral("abc") << 9 << 3;
        // "é" takes two bytes: column 4 is the "x" after it.
        QTest::newRow("two-byte letter") << QStringLiteral("aéx") << 4 << 2;
        QTest::newRow("three-byte sign") << QStringLiteral("€x") << 4 << 1;
        QTest::newRow("surrogate pair") << QString::fromUtf8("😄x") << 5 << 2;
    }
    void byteColumns()
    {
        QFETCH(QString, line);
        QFETCH(int, column);
        QFETCH(int, index);
        QCOMPARE(byteColumnToIndex(line, column), index);
    }

    void adjacentQuotesAndFencesGetSeparators()
    {
        QTextDocument doc;
        fillDocument(QStringLiteral("> a\n\n> b\n\n```\nx\n```\n```\ny\n```\n"), &doc, {});
        const QList<QTextBlock> blocks = blocksOf(doc);
        QCOMPARE(blocks.size(), 6);
        QCOMPARE(blocks[0].text(), QStringLiteral("a"));
        QCOMPARE(blocks[1].blockFormat().intProperty(SeparatorDepth), 0);
        QVERIFY(blocks[1].blockFormat().hasProperty(SeparatorDepth));
        QCOMPARE(blocks[2].blockFormat().intProperty(QTextFormat::BlockQuoteLevel), 1);
        QCOMPARE(blocks[2].blockFormat().intProperty(QuoteStart), 1);
        QVERIFY(blocks[3].blockFormat().hasProperty(QTextFormat::BlockCodeFence));
        QVERIFY(blocks[4].blockFormat().hasProperty(SeparatorDepth));
        QCOMPARE(blocks[5].text(), QStringLiteral("y"));
    }

    void blankLinesBecomeEmptyBlocks()
    {
        QTextDocument three;
        fillDocument(QStringLiteral("a\n\n\n\nb\n"), &three, {});
        QCOMPARE(three.blockCount(), 4);
        QVERIFY(three.findBlockByNumber(1).text().isEmpty());
        QVERIFY(three.findBlockByNumber(2).text().isEmpty());

        QTextDocument one;
        fillDocument(QStringLiteral("a\n\nb\n"), &one, {});
        QCOMPARE(one.blockCount(), 2);

        QTextDocument list;
        fillDocument(QStringLiteral("- a\n\n\n- b\n"), &list, {});
        QCOMPARE(list.blockCount(), 2);
    }

    void upperCaseTaskBox()
    {
        QTextDocument doc;
        fillDocument(QStringLiteral("- [X] feito\n- [ ] aberto\n"), &doc, {});
        const QTextBlock done = doc.firstBlock();
        QCOMPARE(done.text(), QStringLiteral("feito"));
        QVERIFY(done.textList());
        QCOMPARE(done.blockFormat().property(QTextFormat::BlockMarker).toInt(),
                 int(QTextBlockFormat::MarkerType::Checked));
        QCOMPARE(done.blockFormat().intProperty(TaskUpperX), 1);
        const QTextBlock open = done.next();
        QCOMPARE(open.blockFormat().property(QTextFormat::BlockMarker).toInt(),
                 int(QTextBlockFormat::MarkerType::Unchecked));
        QVERIFY(!open.blockFormat().hasProperty(TaskUpperX));
    }

    void orderedListNumbers()
    {
        QTextDocument same;
        fillDocument(QStringLiteral("1. a\n1. b\n1. c\n"), &same, {});
        QVERIFY(same.firstBlock().textList()->format().boolProperty(SameNumber));

        QTextDocument paren;
        fillDocument(QStringLiteral("3) a\n4) b\n"), &paren, {});
        const QTextListFormat lf = paren.firstBlock().textList()->format();
        QCOMPARE(lf.intProperty(ListStart), 3);
        QCOMPARE(lf.numberSuffix(), QStringLiteral(")"));
        QVERIFY(!lf.hasProperty(SameNumber));
    }

    void bulletCharacterAndIndent()
    {
        QTextDocument doc;
        fillDocument(QStringLiteral("* a\n  + b\n"), &doc, {});
        const QTextListFormat outer = doc.firstBlock().textList()->format();
        QCOMPARE(outer.stringProperty(BulletChar), QStringLiteral("*"));
        QCOMPARE(outer.intProperty(ListIndent), 0);
        const QTextListFormat inner = doc.firstBlock().next().textList()->format();
        QCOMPARE(inner.stringProperty(BulletChar), QStringLiteral("+"));
        QCOMPARE(inner.intProperty(ListIndent), 2);
        QCOMPARE(inner.indent(), 2);
    }

    void underscoreStrongEmphasis()
    {
        QTextDocument doc;
        fillDocument(QStringLiteral("__forte__ depois\n"), &doc, {});
        const Run strong = runWithText(doc, QStringLiteral("forte"));
        QCOMPARE(strong.format.fontWeight(), int(QFont::Bold));
        QCOMPARE(strong.format.intProperty(EmphasisChar), 95);
        const Run after = runWithText(doc, QStringLiteral(" depois"));
        QVERIFY(!after.format.hasProperty(EmphasisChar));
        QVERIFY(after.format.fontWeight() < QFont::Bold);
    }

    void breakStyles()
    {
        QTextDocument doc;
        fillDocument(QStringLiteral("a  \nb\\\nc \nd\n"), &doc, {});
        const QList<Run> runs = runsOf(doc.firstBlock());
        QList<QTextCharFormat> breaks;
        for (const Run &r : runs) {
            if (r.text == QString(kLineBreak))
                breaks.append(r.format);
        }
        QCOMPARE(breaks.size(), 3);
        QCOMPARE(breaks[0].intProperty(HardBreakChar), 32);
        QCOMPARE(breaks[1].intProperty(HardBreakChar), 92);
        QVERIFY(breaks[2].boolProperty(SoftBreakSpace));
    }

    void emptyLinkAndSizedImage()
    {
        QTextDocument doc;
        fillDocument(
            QStringLiteral("Veja [](https://x.com \"t\") e ![Mapa|120x40](m.png)\n"), &doc, {});
        const Run link = runWithText(doc, QStringLiteral("[](https://x.com \"t\")"));
        QCOMPARE(link.format.stringProperty(RawSource), QStringLiteral("[](https://x.com \"t\")"));
        QCOMPARE(link.format.intProperty(SpanKind), int(RunKind::Raw));
        const Run image = runWithText(doc, QString(QChar::ObjectReplacementCharacter));
        QVERIFY(image.format.isImageFormat());
        const QTextImageFormat f = image.format.toImageFormat();
        QCOMPARE(f.name(), QStringLiteral("m.png"));
        QCOMPARE(f.stringProperty(QTextFormat::ImageAltText), QStringLiteral("Mapa"));
        QCOMPARE(f.width(), 120.0);
        QCOMPARE(f.height(), 40.0);
        QCOMPARE(f.stringProperty(ImageSizeSuffix), QStringLiteral("|120x40"));
    }

    void tildeFenceOnEveryLine()
    {
        QTextDocument doc;
        fillDocument(QStringLiteral("~~~~python\na = 1\nb = 2\n~~~~\n"), &doc, {});
        const QList<QTextBlock> blocks = blocksOf(doc);
        QCOMPARE(blocks.size(), 2);
        for (const QTextBlock &b : blocks)
            QCOMPARE(b.blockFormat().stringProperty(QTextFormat::BlockCodeFence),
                     QStringLiteral("~~~~"));
        QCOMPARE(blocks[0].blockFormat().stringProperty(QTextFormat::BlockCodeLanguage),
                 QStringLiteral("python"));
        QVERIFY(!blocks[1].blockFormat().hasProperty(QTextFormat::BlockCodeLanguage));
    }

    void containersKeepTheirShape()
    {
        // A fence or a rule inside a quote keeps its own characters; a heading in a quote stays
        // a "#" heading.
        QTextDocument doc;
        fillDocument(
            QStringLiteral("> # T\n>\n> ***\n>\n> ~~~\n> x\n> ~~~\n\n>     code\n"), &doc, {});
        const QTextBlock heading = blockWithText(doc, QStringLiteral("T"));
        QVERIFY(!heading.blockFormat().hasProperty(SetextHeading));
        bool rule = false;
        for (const QTextBlock &b : blocksOf(doc)) {
            if (b.blockFormat().hasProperty(QTextFormat::BlockTrailingHorizontalRulerWidth)) {
                QCOMPARE(b.blockFormat().stringProperty(RuleSource), QStringLiteral("***"));
                rule = true;
            }
        }
        QVERIFY(rule);
        QCOMPARE(blockWithText(doc, QStringLiteral("x"))
                     .blockFormat()
                     .stringProperty(QTextFormat::BlockCodeFence),
                 QStringLiteral("~~~"));
        QVERIFY(
            blockWithText(doc, QStringLiteral("code")).blockFormat().boolProperty(IndentedCode));
    }

    void mathsAndFootnoteLabelsInsideCodeStayAsWritten()
    {
        QTextDocument doc;
        fillDocument(
            QStringLiteral("```\necho $a e $b\n[^1]: x\n```\n\nUse `$5` e `$6`.\n"), &doc, {});
        QVERIFY(blockWithText(doc, QStringLiteral("echo $a e $b")).isValid());
        QVERIFY(blockWithText(doc, QStringLiteral("[^1]: x")).isValid());
        QCOMPARE(runWithText(doc, QStringLiteral("$5")).format.fontFixedPitch(), true);
    }

    void paragraphAfterACodeOnlyItemIsItsOwnBlock()
    {
        QTextDocument doc;
        fillDocument(QStringLiteral("- `a()`\n\nDepois.\n"), &doc, {});
        QCOMPARE(doc.blockCount(), 2);
        QVERIFY(doc.firstBlock().textList());
        QCOMPARE(doc.lastBlock().text(), QStringLiteral("Depois."));
        QVERIFY(!doc.lastBlock().textList());
    }

    void wrappedCodeSpanKeepsItsLineBreak()
    {
        QTextDocument doc;
        fillDocument(QStringLiteral("- use `git log\n  --oneline` aqui\n"), &doc, {});
        const Run code = runWithText(
            doc, QStringLiteral("git log") + kLineBreak + QStringLiteral("--oneline"));
        QVERIFY(code.format.fontFixedPitch());
    }

    void codeIsNeverALineMarker()
    {
        QTextDocument doc;
        fillDocument(QStringLiteral("- `:` separa\n"), &doc, {});
        const Run code = runWithText(doc, QStringLiteral(":"));
        QVERIFY(code.format.fontFixedPitch());
        QVERIFY(!code.format.hasProperty(SpanKind));
    }

    void quoteInsideAListItem()
    {
        QTextDocument doc;
        fillDocument(QStringLiteral("- item\n  > citado\n"), &doc, {});
        const QTextBlock quote = blockWithText(doc, QStringLiteral("citado"));
        QCOMPARE(quote.blockFormat().intProperty(QTextFormat::BlockQuoteLevel), 1);
        QVERIFY(!quote.blockFormat().hasProperty(QuotePrefix));
        QCOMPARE(quote.blockFormat().intProperty(ListDepth), 1);
    }

    void htmlBlocksCountTheirOwnLines()
    {
        // cmark reports odd end lines for HTML blocks; the blank lines around them stay one.
        QTextDocument doc;
        fillDocument(QStringLiteral("<!-- a -->\n\n<!-- b\nc\n-->\n\ntexto\n"), &doc, {});
        QCOMPARE(doc.blockCount(), 3);
    }

    void referenceDefinitionsStayVisible()
    {
        QTextDocument doc;
        fillDocument(QStringLiteral("[x]: https://a.com\n"), &doc, {});
        QCOMPARE(doc.firstBlock().text(), QStringLiteral("[x]: https://a.com"));
    }

    void characterReferencesKeepTheirSource()
    {
        QTextDocument doc;
        fillDocument(QStringLiteral("a &lt;div&gt; b\n"), &doc, {});
        QCOMPARE(doc.firstBlock().text(), QStringLiteral("a <div> b"));
        const Run lt = runWithText(doc, QStringLiteral("<"));
        QCOMPARE(lt.format.stringProperty(RawSource), QStringLiteral("&lt;"));
    }

    void equalWikilinksStayApart()
    {
        QTextDocument doc;
        fillDocument(QStringLiteral("[[Nota]][[Nota]]\n"), &doc, {});
        const QList<Run> runs = runsOf(doc.firstBlock());
        QCOMPARE(runs.size(), 2);
        QCOMPARE(runs[0].format.intProperty(SpanKind), int(RunKind::Wikilink));
        QCOMPARE(runs[1].format.intProperty(SpanKind), int(RunKind::Wikilink));
        QVERIFY(runs[0].format.boolProperty(SpanToggle) != runs[1].format.boolProperty(SpanToggle));
    }

    void footnoteLabelsAndReferences()
    {
        QTextDocument doc;
        fillDocument(QStringLiteral("Texto[^1] aqui.\n\n[^1]: A nota.\n"), &doc, {});
        const Run ref = runWithText(doc, QStringLiteral("1"));
        QCOMPARE(ref.format.intProperty(SpanKind), int(RunKind::FootnoteRef));
        QCOMPARE(ref.format.anchorNames(), QStringList{QStringLiteral("fnref-1")});
        const Run def = runWithText(doc, QStringLiteral("[^1]"));
        QCOMPARE(def.format.intProperty(SpanKind), int(RunKind::FootnoteDef));
        QCOMPARE(def.format.anchorNames(), QStringList{QStringLiteral("fn-1")});
    }

    void dialectSpans_data()
    {
        QTest::addColumn<QString>("markdown");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("raw");
        QTest::newRow("highlight") << "a ==b== c"
                                   << "b" << int(RunKind::Highlight) << "==b==";
        QTest::newRow("superscript") << "x^2^"
                                     << "2" << int(RunKind::Superscript) << "^2^";
        QTest::newRow("emoji") << "ok :smile:" << QString::fromUtf8("😄") << int(RunKind::Emoji)
                               << ":smile:";
        QTest::newRow("unknown emoji") << "ok :naoexiste:"
                                       << ":naoexiste:" << int(RunKind::Emoji) << ":naoexiste:";
        QTest::newRow("tag") << "a #tarefa"
                             << "#tarefa" << int(RunKind::Tag) << "#tarefa";
        QTest::newRow("maths") << "a $x^2$ b"
                               << "$x^2$" << int(RunKind::Math) << "$x^2$";
        QTest::newRow("comment") << "a %%oculto%% b"
                                 << "%%oculto%%" << int(RunKind::Comment) << "%%oculto%%";
        QTest::newRow("citation") << "ver [@silva2020]"
                                  << "[@silva2020]" << int(RunKind::Citation) << "[@silva2020]";
        QTest::newRow("template question")
            << "{{pergunta: Prazo?}}"
            << "Prazo?" << int(RunKind::TemplateQuestion) << "{{pergunta: Prazo?}}";
        QTest::newRow("keyboard tag, upper case")
            << "tecle <KBD>Esc</KBD>"
            << "Esc" << int(RunKind::HtmlTag) << "<KBD>Esc</KBD>";
    }
    void dialectSpans()
    {
        QFETCH(QString, markdown);
        QFETCH(QString, shown);
        QFETCH(int, kind);
        QFETCH(QString, raw);
        QTextDocument doc;
        fillDocument(markdown + u'\n', &doc, {});
        const Run run = runWithText(doc, shown);
        QCOMPARE(run.format.intProperty(SpanKind), kind);
        QCOMPARE(run.format.stringProperty(RawSource), raw);
    }

    void strikeIsPlainStruckText()
    {
        QTextDocument doc;
        fillDocument(QStringLiteral("a ~~velho~~ b\n"), &doc, {});
        const Run run = runWithText(doc, QStringLiteral("velho"));
        QVERIFY(run.format.fontStrikeOut());
        QVERIFY(!run.format.hasProperty(RawSource));
    }

    void templateQuestionsShownRawInMode1()
    {
        QTextDocument doc;
        fillDocument(QStringLiteral("{{pergunta: Prazo?|curto}}\n"), &doc, {}, 1);
        QCOMPARE(doc.firstBlock().text(), QStringLiteral("{{pergunta: Prazo?|curto}}"));
        QCOMPARE(inlineDisplayText(int(RunKind::TemplateQuestion),
                                   QStringLiteral("{{pergunta: Prazo?|curto}}"),
                                   QStringLiteral("Prazo?|curto")),
                 QStringLiteral("Prazo?"));
    }

    void tableCells()
    {
        QTextDocument doc;
        fillDocument(QStringLiteral("| N | Meio | Sem |\n| --- | :-: | --- |\n| 1. x | `a \\| b` | "
                                    "# t |\n"),
                     &doc,
                     {});
        QTextTable *table = nullptr;
        for (QTextFrame *f : doc.rootFrame()->childFrames())
            table = table ? table : qobject_cast<QTextTable *>(f);
        QVERIFY(table);
        QCOMPARE(table->rows(), 2);
        QCOMPARE(table->columns(), 3);
        const QTextBlock header = table->cellAt(0, 1).firstCursorPosition().block();
        QCOMPARE(header.blockFormat().intProperty(ColumnAlign), 2);
        QCOMPARE(header.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        const QTextBlock body = table->cellAt(1, 1).firstCursorPosition().block();
        QCOMPARE(body.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(body.text(), QStringLiteral("a | b"));
        const QTextBlock plain = table->cellAt(0, 2).firstCursorPosition().block();
        QCOMPARE(plain.blockFormat().intProperty(ColumnAlign), 0);
        QVERIFY(plain.blockFormat().hasProperty(ColumnAlign));
        QCOMPARE(plain.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        const QTextBlock number = table->cellAt(1, 0).firstCursorPosition().block();
        QCOMPARE(number.text(), QStringLiteral("1. x"));
        QVERIFY(!number.textList());
        const QTextBlock hashes = table->cellAt(1, 2).firstCursorPosition().block();
        QCOMPARE(hashes.text(), QStringLiteral("# t"));
        QCOMPARE(hashes.blockFormat().intProperty(QTextFormat::HeadingLevel), 0);
        QCOMPARE(table->cellAt(0, 0).firstCursorPosition().charFormat().fontWeight(),
                 int(QFont::Bold));
    }

    void calloutHeaders()
    {
        QTextDocument doc;
        fillDocument(
            QStringLiteral("> [!TIP]- Dica rápida\n> corpo\n\n> [!**NOTE**] x\n"), &doc, {});
        const Run header = runWithText(doc, QStringLiteral("[!TIP]- Dica rápida"));
        QCOMPARE(header.format.intProperty(SpanKind), int(RunKind::CalloutHeader));
        for (const QTextBlock &b : blocksOf(doc)) {
            for (const Run &r : runsOf(b))
                QVERIFY(!(r.format.intProperty(SpanKind) == int(RunKind::CalloutHeader)
                          && r.text.contains(QStringLiteral("NOTE"))));
        }
    }

    void boldCalloutTypeIsLeftAlone()
    {
        QTextDocument doc;
        fillDocument(QStringLiteral("> [!**WARNING**] Título\n"), &doc, {});
        for (const Run &r : runsOf(doc.firstBlock()))
            QVERIFY(r.format.intProperty(SpanKind) != int(RunKind::CalloutHeader));
    }

    void containerLines()
    {
        QTextDocument doc;
        fillDocument(
            QStringLiteral(":::warning Atenção\ntexto\n:::\n\nTermo\n: definição\n"), &doc, {});
        QCOMPARE(
            runWithText(doc, QStringLiteral(":::warning Atenção")).format.intProperty(SpanKind),
            int(RunKind::ContainerOpen));
        QCOMPARE(runWithText(doc, QStringLiteral(":::")).format.intProperty(SpanKind),
                 int(RunKind::ContainerClose));
        QCOMPARE(runWithText(doc, QStringLiteral(": ")).format.intProperty(SpanKind),
                 int(RunKind::DefinitionMarker));
    }

    void foldedTagKeepsSurroundingEmphasis()
    {
        QTextDocument doc;
        fillDocument(QStringLiteral("**Nota:** tecle <kbd>F5</kbd>\n"), &doc, {});
        const Run key = runWithText(doc, QStringLiteral("F5"));
        QCOMPARE(key.format.intProperty(SpanKind), int(RunKind::HtmlTag));
        QVERIFY(key.format.fontWeight() < QFont::Bold);
    }

    void sourceLinesAndNoBlankBefore()
    {
        QTextDocument doc;
        fillDocument(QStringLiteral("---\na: 1\n---\n\n\ntitulo\n\npara\nlogo\n# H\n"), &doc, {});
        const QTextBlock first = doc.firstBlock();
        QCOMPARE(first.blockFormat().intProperty(SourceLine), 5);
        const QTextBlock heading = blockWithText(doc, QStringLiteral("H"));
        QCOMPARE(heading.blockFormat().intProperty(SourceLine), 9);
        QVERIFY(heading.blockFormat().boolProperty(NoBlankBefore));
        QVERIFY(!blockWithText(doc, QStringLiteral("para") + kLineBreak + QStringLiteral("logo"))
                     .blockFormat()
                     .boolProperty(NoBlankBefore));
    }
};

QTEST_MAIN(TestMarkdownWalk)
#include "tst_markdownwalk.moc"
