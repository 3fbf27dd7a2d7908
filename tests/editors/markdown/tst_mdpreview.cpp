#include "app/themes/markdownstyle.h"
#include "editors/markdown/preview/mdpreview.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

using mdpreview::Source;

class TestMdPreview : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_profile;

    static QString render(const QString &md, Source source = Source::Note)
    {
        return mdpreview::render(md, source, QColor(242, 242, 242), {}, 600);
    }
    static QString copyPayload(const QString &html)
    {
        static const QRegularExpression re(QStringLiteral("href=\"copy:([^\"]*)\""));
        const QByteArray b64 = re.match(html).captured(1).toLatin1();
        return QString::fromUtf8(QByteArray::fromBase64(b64, QByteArray::Base64UrlEncoding));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_profile.isValid());
        qputenv("ORVELLE_PROFILE_DIR", m_profile.path().toLocal8Bit());
        MarkdownStyle::instance().setDark(0);
    }

    void frontMatterOnlyHiddenForNotes()
    {
        const QString md = "---\ntitle: Segredo\n---\nCorpo";
        QVERIFY(!render(md).contains("Segredo"));
        QVERIFY(render(md, Source::Text).contains("Segredo"));
    }

    void tableOfContents()
    {
        const QString html = render("[TOC]\n\n# Um\n\n## Dois\n\n### Três");
        QVERIFY(html.contains("<b>Sumário</b><br/>"));
        QVERIFY(html.contains("<a href=\"#mdh-0\">Um</a>"));
        QVERIFY(html.contains("&nbsp;&nbsp;&nbsp;<a href=\"#mdh-1\">Dois</a>"));
        QVERIFY(html.contains("&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;<a href=\"#mdh-2\">Três</a>"));
        QVERIFY(html.contains("<h2><a name=\"mdh-1\"></a>Dois</h2>"));
        // Inside a fence the marker stays code; without one headings get no anchors.
        const QString fenced = render("```\n[toc]\n```\n# A");
        QVERIFY(fenced.contains("[toc]"));
        QVERIFY(!fenced.contains("mdh-0"));
    }

    void codeBlocksCopyExactly()
    {
        const QString md = "```python\nif a < b and c > $x$:\n    print(\"é\")\n```";
        const QString html = render(md);
        QVERIFY(html.contains("<code>python</code>"));
        // Python is coloured by the code editor's lexer: the keyword gets a span of its own.
        QVERIFY(html.contains(QRegularExpression("<span style=\"color:#[0-9a-f]{6}\">if</span>")));
        QString plain = html;
        plain.remove(QRegularExpression("</?span[^>]*>"));
        QVERIFY(plain.contains("if a &lt; b"));
        // The maths placeholder of the renderer never shows up in code or its copy link.
        QCOMPARE(copyPayload(html), QString("if a < b and c > $x$:\n    print(\"é\")\n"));
        QVERIFY(!html.contains(QChar(1)));
        QVERIFY(render("```\nx\n```").contains("<code>código</code>"));
    }

    void tasksTablesAndLists()
    {
        const QString tasks = render("- [ ] open\n- [x] done");
        QVERIFY(tasks.contains(QString(QChar(0x2B1C)) + " open"));
        QVERIFY(tasks.contains(QString(QChar(0x2705)) + " done"));
        const QString table = render("| a | b |\n|---|:-:|---:|\n| [ ] x | `a|b` |");
        QVERIFY(table.contains("<th align=\"center\">b</th><th align=\"right\"></th>"));
        QVERIFY(table.contains("<td>[ ] x</td>"));
        const QString noTable = render("a | b\nc | d");
        QVERIFY(!noTable.contains("<table"));
        const QString dl = render("Termo\n: definição");
        QVERIFY(dl.contains("<dl><dt>Termo</dt><dd>definição</dd></dl>"));
        QVERIFY(!render("# Termo\n: definição").contains("<dl>"));
    }

    void displayMathFallsBackToText()
    {
        const QString html = render("$$\nx^2\n$$\n\nafter");
        QVERIFY(html.contains("<p>$$\nx^2\n$$</p>"));
        const QString open = render("$$\n*b*");
        QVERIFY(open.contains("<p>$$</p>"));
        QVERIFY(open.contains("<em>b</em>"));
    }

    void callouts()
    {
        const QString warning = render("> [!WARNING] Cuidado aqui\n> texto");
        QVERIFY(warning.contains("<font color=\"#8a5a00\">Cuidado aqui</font>"));
        QVERIFY(warning.contains("bgcolor=\"#8a5a00\""));
        QVERIFY(warning.contains("<p>texto</p>"));
        QVERIFY(render("> [!warning]\n> x").contains(">Atenção</font>"));
        QVERIFY(render("> [!whatever]\n> x").contains("<font color=\"#0969da\">Nota</font>"));
        QVERIFY(render("> [!note] <b>x</b>\n> y").contains("&lt;b&gt;x&lt;/b&gt;"));
        QVERIFY(render("> [!tip]\n> - [ ] item").contains(QString(QChar(0x2B1C)) + " item"));
        const QString container = render("::: tip Título\ncorpo\nmais");
        QVERIFY(container.contains(">Título</font>"));
        QVERIFY(container.contains("mais"));
        const QString adm = render("!!! note \"T\"\n    um\n\n    dois\nfora");
        QVERIFY(adm.contains("<p>um</p>\n<p>dois</p>"));
        QVERIFY(adm.contains("<p>fora</p>"));
        MarkdownStyle::instance().setDark(1);
        QVERIFY(render("> [!WARNING]\n> x").contains("#d29922"));
        MarkdownStyle::instance().setDark(0);
    }

    void details()
    {
        const QString html = render("<details><summary>**Resumo**</summary>corpo</details>");
        QVERIFY(html.contains(QString("<b>") + QChar(0x25BE) + " <strong>Resumo</strong></b>"));
        QVERIFY(html.contains("<p>corpo</p>"));
    }

    void footnotes()
    {
        const QString html = render("A[^1] B[^2] C[^1] D[^x]\n\n[^2]: dois\n[^1]: um\n[^3]: nunca");
        QCOMPARE(html.count("href=\"#fn-1\">1</a>"), 2);
        QVERIFY(html.contains("href=\"#fn-2\">2</a>"));
        QVERIFY(html.contains("D[^x]"));
        QVERIFY(html.indexOf("name=\"fn-1\">1.</a> um")
                < html.indexOf("name=\"fn-2\">2.</a> dois"));
        QVERIFY(html.contains("<b>Notas</b>"));
        QVERIFY(!html.contains("nunca"));
    }

    void footnoteLabelStaysInsideItsAttributes()
    {
        // A quote in a label must not close the anchor's attribute and add one of its own.
        const QString label = "x\" href=\"https://mau.example/p";
        const QString html = render("A[^" + label + "]\n\n[^" + label + "]: nota");
        QTextDocument doc;
        doc.setHtml(html);
        QStringList hrefs;
        QStringList names;
        for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextCharFormat f = it.fragment().charFormat();
                if (!f.anchorHref().isEmpty())
                    hrefs.append(f.anchorHref());
                names += f.anchorNames();
            }
        }
        QVERIFY(!hrefs.contains("https://mau.example/p"));
        QVERIFY(hrefs.contains("#fn-" + label));
        QVERIFY(hrefs.contains("#fnref-" + label));
        QVERIFY(names.contains("fn-" + label));
        QVERIFY(names.contains("fnref-" + label));
    }

    void inlineExtras()
    {
        const QString html = render("~~s~~ ==h== H~2~O x^2^ :smile: :nada: `~~c~~`");
        QVERIFY(html.contains("<s>s</s>"));
        QVERIFY(html.contains("background-color:#fde047; color:#1a1a1a;\">h</span>"));
        QVERIFY(html.contains("H<sub>2</sub>O"));
        QVERIFY(html.contains("x<sup>2</sup>"));
        QVERIFY(html.contains(QString::fromUcs4(U"\U0001F604")));
        QVERIFY(html.contains(":nada:"));
        QVERIFY(html.contains("<code>~~c~~</code>"));
    }

    void bareUrlsEscapedOnce()
    {
        const QString html = render("Veja www.exemplo.com. E https://a.com/?x=1&y=2 aqui");
        QVERIFY(html.contains("<a href=\"http://www.exemplo.com\">www.exemplo.com</a>."));
        QVERIFY(
            html.contains("<a href=\"https://a.com/?x=1&amp;y=2\">https://a.com/?x=1&amp;y=2</a>"));
        QVERIFY(!html.contains("&amp;amp;"));
        // A ";" that closes an entity stays in the address.
        QVERIFY(render("http://a.com/?q=1&amp;").contains("href=\"http://a.com/?q=1&amp;\">"));
    }

    void rawHtmlMarkupKeptWhole()
    {
        // Addresses and markers inside tags stay as written; text between tags is still linked.
        const QString html = render("<span title=\"https://a.com ~x~\">see https://b.com</span>");
        QVERIFY2(html.contains("<span title=\"https://a.com ~x~\">"), qPrintable(html));
        QVERIFY(html.contains("<a href=\"https://b.com\">https://b.com</a></span>"));
        const QString svg
            = "<svg xmlns=\"http://www.w3.org/2000/svg\"><text>www.x.com ==a==</text></svg>";
        QVERIFY(render("x\n\n" + svg + "\n\ny").contains(svg));
    }

    void tags()
    {
        const QString html = render("#projeto/alfa e #123 e a#b");
        QVERIFY(html.contains("href=\"tag:cHJvamV0by9hbGZh\""));
        QVERIFY(html.contains("&nbsp;#projeto/alfa&nbsp;"));
        QVERIFY(html.contains("#123"));
        QVERIFY(!html.contains("tag:MTIz"));
        QVERIFY(!render("#projeto", Source::Text).contains("tag:"));
        QVERIFY(!render("A[^1]\n\n[^1]: n").contains("tag:"));
    }

    void imageWidths()
    {
        QVERIFY(render("![Mapa|300](m.png)")
                    .contains("<img src=\"m.png\" alt=\"Mapa\" width=\"300\" />"));
    }

    void inlineMathWithoutPainter() { QVERIFY(render("a $x<y$ b").contains("a $x&lt;y$ b")); }

    void calendarBlocksBecomeTables()
    {
        const QString html = mdpreview::render("```calendario\n2026-09\n15: Prova\n```\n",
                                               Source::Note,
                                               QColor(242, 242, 242),
                                               {},
                                               600,
                                               QColor(220, 220, 220));
        QVERIFY(html.contains("colspan=\"7\""));
        QVERIFY(html.contains("<small>Prova</small>"));
        // A light text colour gives the dark accent.
        QVERIFY(html.contains("rgb(68,147,248)"));
        QVERIFY(!html.contains("copy:"));

        const QString broken = render("```calendar\n2026-13\n```\n");
        QVERIFY(broken.contains("copy:"));
        QVERIFY(broken.contains(QString::fromUtf8("Calendário: mês inválido: 2026-13.")));
    }

    // Footnote marks as the reader writes them, and the marks that are none.
    void footnoteEdges()
    {
        QString text = "use [^1] and [^1], [^] [^ 2 ] [^3]\n[^1]: first\n[^1]: second\n"
                       "[^]: empty\n[^ 2 ]:\tspaced\n[^3] : no definition";
        const QString notes = mdpreview::extractFootnotes(text);
        const QString one = R"(<sup><a name="fnref-1" href="#fn-1">1</a></sup>)";
        const QString two = R"(<sup><a name="fnref-2" href="#fn-2">2</a></sup>)";
        QCOMPARE(text,
                 "use " + one + " and " + one + ", [^] " + two
                     + " [^3]\n[^]: empty\n[^3] : no definition");
        QVERIFY(notes.contains("1.</a> second <a"));
        QVERIFY(notes.contains("2.</a> spaced <a"));
        QVERIFY(!notes.contains("first"));
    }

    // Cells and notes rendered together give what each gives alone, whatever block a line
    // could open.
    void inlinesTogetherAsAlone()
    {
        const QStringList texts = {"**negrito** e `código`",
                                   "12.50",
                                   "1. item",
                                   "1) item",
                                   "-5",
                                   "- item",
                                   "--",
                                   "*ênfase*",
                                   "* x",
                                   "***",
                                   "#tag",
                                   "# título",
                                   "> citação",
                                   "<b>html</b>",
                                   "[ref]: /x",
                                   "[ref]",
                                   "```",
                                   "`a`",
                                   "~~~",
                                   "~~riscado~~",
                                   "===",
                                   "___",
                                   "_x_",
                                   "linha \\",
                                   "a <ul><li>b",
                                   "a</p>",
                                   "",
                                   "+",
                                   "+1"};
        const QStringList together = mdpreview::renderInlines(texts);
        QCOMPARE(together.size(), texts.size());
        for (qsizetype i = 0; i < texts.size(); ++i)
            QCOMPARE(together[i], mdpreview::renderInline(texts[i]));
    }

    // The parts left alone by the inline extras, tags in any case and unclosed ones included.
    void inlineExtrasSkipProtectedParts()
    {
        const QString html
            = "<p>==a== <CODE class=\"x\">==b==</code> <a href=\"u\">==c==</A>"
              " <abbr>==d==</abbr> <img alt=\"==e==\"> <pre>==f==</pre> <code>==g==</p>";
        const QString out = mdpreview::applyInlineExtras(html, false);
        QCOMPARE(out.count("background-color:#fde047"), 3);
        QVERIFY(out.contains("<CODE class=\"x\">==b==</code>"));
        QVERIFY(out.contains("<a href=\"u\">==c==</A>"));
        QVERIFY(out.contains("<img alt=\"==e==\">"));
        QVERIFY(out.contains("<pre>==f==</pre>"));
        QVERIFY(!out.contains("==d=="));
        QVERIFY(!out.contains("==g=="));
    }
};

QTEST_MAIN(TestMdPreview)
#include "tst_mdpreview.moc"
