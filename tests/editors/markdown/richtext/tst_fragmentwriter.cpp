#include "editors/markdown/richtext/fragmentwriter.h"
#include "editors/markdown/richtext/mdproperty.h"

#include <QTextCharFormat>
#include <QTextImageFormat>
#include <QtTest>

using namespace wysiwyg;

class TestFragmentWriter : public QObject
{
    Q_OBJECT

private slots:
    void escaping_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("markdown");
        QTest::newRow("asterisks between digits") << "2*3*4"
                                                  << "2\\*3\\*4";
        QTest::newRow("lone asterisk between words") << "a * b"
                                                     << "a * b";
        QTest::newRow("backslash before a letter") << "C:\\dir"
                                                   << "C:\\dir";
        QTest::newRow("backslash at the end") << "fim\\"
                                              << "fim\\\\";
        QTest::newRow("backslash before punctuation") << "a\\*"
                                                      << "a\\\\*";
        QTest::newRow("snake case") << "nome_de_variavel"
                                    << "nome_de_variavel";
        QTest::newRow("word in underscores") << "um _termo_ aqui"
                                             << "um \\_termo\\_ aqui";
        QTest::newRow("double underscores") << "um __termo__ aqui"
                                            << "um \\_\\_termo\\_\\_ aqui";
        QTest::newRow("maths untouched") << "se $a_1 * b_2 * c$ vale"
                                         << "se $a_1 * b_2 * c$ vale";
        QTest::newRow("backtick pair") << "use `x` assim"
                                       << "use \\`x\\` assim";
        QTest::newRow("single backtick") << "aspa ` solta"
                                         << "aspa ` solta";
        QTest::newRow("three backticks") << "```"
                                         << "\\`\\`\\`";
    }
    void escaping()
    {
        QFETCH(QString, text);
        QFETCH(QString, markdown);
        QCOMPARE(escapeInline(text), markdown);
    }

    void plainMarkers()
    {
        QTextCharFormat f;
        f.setFontWeight(QFont::Bold);
        f.setFontItalic(true);
        QCOMPARE(runMarkdown(false, f, QStringLiteral(" forte ")), QStringLiteral(" ***forte*** "));
        QCOMPARE(runMarkdown(true, f, QStringLiteral("forte")), QStringLiteral("*forte*"));
        f.setProperty(EmphasisChar, 95);
        QCOMPARE(runMarkdown(false, f, QStringLiteral("x")), QStringLiteral("___x___"));
        QTextCharFormat sup;
        sup.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        sup.setFontStrikeOut(true);
        QCOMPARE(runMarkdown(false, sup, QStringLiteral("2")), QStringLiteral("~~^2^~~"));
        QCOMPARE(runMarkdown(false, f, QStringLiteral("  ")), QStringLiteral("  "));
    }

    void inlineCode()
    {
        QTextCharFormat code;
        code.setFontFixedPitch(true);
        QCOMPARE(runMarkdown(false, code, QStringLiteral("a``b")), QStringLiteral("```a``b```"));
        QCOMPARE(runMarkdown(false, code, QStringLiteral("`x")), QStringLiteral("`` `x ``"));
        code.setFontStrikeOut(true);
        code.setFontWeight(QFont::Bold);
        QCOMPARE(runMarkdown(false, code, QStringLiteral("y")), QStringLiteral("~~**`y`**~~"));
    }

    void breaks()
    {
        QTextCharFormat soft;
        soft.setProperty(SoftBreakSpace, true);
        QCOMPARE(runMarkdown(false, soft, QString(kLineBreak)), u' ' + QString(kLineBreak));
        QTextCharFormat hard;
        hard.setProperty(HardBreakChar, 92);
        QCOMPARE(runMarkdown(false, hard, QString(2, kLineBreak)),
                 (u'\\' + QString(kLineBreak)).repeated(2));
        hard.setProperty(HardBreakChar, 32);
        QCOMPARE(runMarkdown(false, hard, QString(kLineBreak)), QStringLiteral("  ") + kLineBreak);
    }

    void rawSpans()
    {
        QTextCharFormat highlight;
        highlight.setProperty(RawSource, QStringLiteral("==velho=="));
        highlight.setProperty(SpanKind, int(RunKind::Highlight));
        highlight.setProperty(DisplayText, QStringLiteral("velho"));
        QCOMPARE(runMarkdown(false, highlight, QStringLiteral("velho")),
                 QStringLiteral("==velho=="));
        QCOMPARE(runMarkdown(false, highlight, QStringLiteral("novo")), QStringLiteral("==novo=="));
        highlight.setFontItalic(true);
        QCOMPARE(runMarkdown(false, highlight, QStringLiteral("velho")),
                 QStringLiteral("*==velho==*"));

        QTextCharFormat header;
        header.setProperty(RawSource, QStringLiteral("[!NOTE] Título"));
        header.setProperty(SpanKind, int(RunKind::CalloutHeader));
        header.setFontWeight(QFont::Bold);
        QCOMPARE(runMarkdown(false, header, QStringLiteral("[!NOTE] Título")),
                 QStringLiteral("[!NOTE] Título"));
    }

    void regeneratedSpans_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("result");
        QTest::newRow("footnote") << int(RunKind::FootnoteRef) << "2"
                                  << "[^1]"
                                  << "[^2]";
        QTest::newRow("callout keeps type") << int(RunKind::CalloutHeader) << "Novo título"
                                            << "[!tip] Velho"
                                            << "[!TIP] Novo título";
        QTest::newRow("callout retyped") << int(RunKind::CalloutHeader) << "[!WARNING] x"
                                         << "[!TIP] y"
                                         << "[!WARNING] x";
        QTest::newRow("container keeps name") << int(RunKind::ContainerOpen) << "Outro"
                                              << ":::Tip Velho"
                                              << ":::tip Outro";
        QTest::newRow("details opening") << int(RunKind::ContainerOpen) << "Outro"
                                         << "<details>"
                                         << "Outro";
        QTest::newRow("closing kept") << int(RunKind::ContainerClose) << ":::"
                                      << ":::"
                                      << ":::";
        QTest::newRow("closing emptied") << int(RunKind::ContainerClose) << "  "
                                         << ":::"
                                         << ":::";
        QTest::newRow("text typed after closing") << int(RunKind::ContainerClose) << ":::x"
                                                  << ":::" << QString(":::") + kLineBreak + ":::x";
        QTest::newRow("html tag") << int(RunKind::HtmlTag) << "Alt"
                                  << "<kbd>Ctrl</kbd>"
                                  << "<kbd>Alt</kbd>";
        QTest::newRow("wikilink") << int(RunKind::Wikilink) << "texto"
                                  << "[[a]]"
                                  << "texto";
    }
    void regeneratedSpans()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, raw);
        QFETCH(QString, result);
        QCOMPARE(regenerateSpan(kind, text, raw), result);
    }

    void images()
    {
        QTextImageFormat image;
        image.setName(QStringLiteral("img/a b.png"));
        image.setProperty(QTextFormat::ImageAltText, QStringLiteral("Mapa"));
        image.setWidth(300);
        image.setHeight(200);
        image.setProperty(ImageSizeSuffix, QStringLiteral("|300x200"));
        const QString obj(QChar::ObjectReplacementCharacter);
        QCOMPARE(runMarkdown(false, image, obj), QStringLiteral("![Mapa|300x200](<img/a b.png>)"));
        image.setWidth(250);
        QCOMPARE(runMarkdown(false, image, obj), QStringLiteral("![Mapa|250](<img/a b.png>)"));
        image.setProperty(QTextFormat::ImageTitle, QStringLiteral("Título"));
        image.setProperty(DisplayOnlyWidth, true);
        QCOMPARE(runMarkdown(false, image, obj),
                 QStringLiteral("![Mapa](<img/a b.png> \"Título\")"));
        // Two equal pictures share one fragment.
        QCOMPARE(runMarkdown(false, image, obj + obj).count(QStringLiteral("![Mapa]")), 2);
    }

    void unmarkedPicturesKeepTheirSource()
    {
        QTextImageFormat math;
        math.setName(QStringLiteral("orvelle-math-0"));
        math.setProperty(BlockImage, true);
        math.setProperty(MathSource, QStringLiteral("$$x^2$$"));
        QCOMPARE(runMarkdown(false, math, QString(QChar::ObjectReplacementCharacter)),
                 QStringLiteral("$$x^2$$"));
        QTextImageFormat fence;
        fence.setName(QStringLiteral("fence://0"));
        fence.setProperty(FenceSource, QStringLiteral("graph TD\nA-->B"));
        fence.setProperty(FenceKind, QStringLiteral("mermaid"));
        QCOMPARE(runMarkdown(false, fence, QString(QChar::ObjectReplacementCharacter)),
                 QStringLiteral("```mermaid\ngraph TD\nA-->B\n```"));
    }

    void destinations()
    {
        QCOMPARE(linkDestination(QStringLiteral("https://a.com/x")),
                 QStringLiteral("https://a.com/x"));
        QCOMPARE(linkDestination(QString()), QString());
        QCOMPARE(linkDestination(QStringLiteral("a b<c>")), QStringLiteral("<a b%3Cc%3E>"));
    }

    void outerSpace()
    {
        QString core = QStringLiteral("  a b ");
        QString lead;
        QString trail;
        splitOuterSpace(core, lead, trail);
        QCOMPARE(core, QStringLiteral("a b"));
        QCOMPARE(lead, QStringLiteral("  "));
        QCOMPARE(trail, QStringLiteral(" "));
        core = QStringLiteral("   ");
        splitOuterSpace(core, lead, trail);
        QVERIFY(core.isEmpty());
        QCOMPARE(lead, QStringLiteral("   "));
    }

    void markerHelpers()
    {
        QCOMPARE(inlineKindForMarker(QStringLiteral("==")), int(RunKind::Highlight));
        QCOMPARE(inlineKindForMarker(QStringLiteral("**")), 0);
        QCOMPARE(markerForInlineKind(int(RunKind::Subscript)), QStringLiteral("~"));
        QCOMPARE(markerForInlineKind(7), QString());
        QTextCharFormat f;
        f.setFontItalic(true);
        QCOMPARE(singleMarkerFor(f, false), QStringLiteral("*"));
        f.setFontWeight(QFont::Bold);
        QCOMPARE(singleMarkerFor(f, false), QString());
        QCOMPARE(singleMarkerFor(f, true), QStringLiteral("*"));
        int width = 0;
        QCOMPARE(stripImageSize(QStringLiteral("foto|320"), width), QStringLiteral("foto"));
        QCOMPARE(width, 320);
    }
};

QTEST_MAIN(TestFragmentWriter)
#include "tst_fragmentwriter.moc"
