#include "viewers/html/htmlprep.h"

#include <QtTest>

class TestHtmlPrep : public QObject
{
    Q_OBJECT

private slots:
    void needsWebEngine_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("needs");
        QTest::newRow("plain") << "<p>hi</p><a href=\"a.html\">x</a><img src=\"i.png\">" << false;
        QTest::newRow("remote link") << "<a href=\"https://example.com\">x</a>" << true;
        QTest::newRow("protocol relative script source")
            << "<img src='//cdn.example/x.png'>" << true;
        QTest::newRow("script") << "<SCRIPT>1</SCRIPT>" << true;
        QTest::newRow("canvas") << "<canvas id=c>" << true;
        QTest::newRow("frame") << "<iframe src=\"a.html\">" << true;
        QTest::newRow("remote background")
            << "<style>body{background:url( \"https://x.org/a.png\")}</style>" << true;
        QTest::newRow("remote import") << "<style>@import 'http://x.org/a.css';</style>" << true;
        QTest::newRow("relative url") << "<style>p{background:url(a.png)}</style>" << false;
        QTest::newRow("script word in text") << "<p>scripting</p>" << false;
    }
    void needsWebEngine()
    {
        QFETCH(QString, page);
        QFETCH(bool, needs);
        QCOMPARE(htmlprep::needsWebEngine(page), needs);
    }

    void ownPageColours_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("own");
        QTest::newRow("bgcolor") << "<body bgcolor=\"#fff\">" << true;
        QTest::newRow("text attribute") << "<BODY class=a TEXT=red>" << true;
        QTest::newRow("body style") << "<body style=\"margin:0; color: red\">" << true;
        QTest::newRow("html and body rule")
            << "<style>html, body { background: #111 }</style>" << true;
        QTest::newRow("root rule") << "<style>:root{color:#eee}</style>" << true;
        QTest::newRow("universal rule") << "<style>* { background-color: black; }</style>" << true;
        QTest::newRow("class .body") << "<style>.body { color: red }</style>" << false;
        QTest::newRow("id #html") << "<style>#html { color: red }</style>" << false;
        QTest::newRow("body without colour") << "<style>body { margin: 0 }</style>" << false;
        QTest::newRow("border-color only") << "<style>body { border-color: red }</style>" << false;
    }
    void ownPageColours()
    {
        QFETCH(QString, page);
        QFETCH(bool, own);
        QCOMPARE(htmlprep::hasOwnPageColours(page), own);
    }

    void gridCardRule()
    {
        const QString css = ".card { display: grid; grid-template-columns: "
                            "repeat(auto-fill, minmax(220px, 1fr)); gap: 1rem; }";
        int grids = -1;
        int gaps = -1;
        const QString out = htmlprep::rewriteStyleSheet(css, &grids, &gaps);
        QCOMPARE(out,
                 QString(".card { display: flex; flex-wrap: wrap; grid-template-columns: "
                         "repeat(auto-fill, minmax(220px, 1fr)); gap: 1rem; }\n"
                         ".card > * { flex: 1 1 220px; }\n"
                         ".card > * { margin: 0 16px 16px 0; }"));
        QCOMPARE(grids, 1);
        QCOMPARE(gaps, 1);
    }

    void childFlex_data()
    {
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("flex");
        QTest::newRow("three fractions") << "grid-template-columns: 1fr 1fr 1fr;"
                                         << "0 1 31%";
        QTest::newRow("counted repeat") << "grid-template-columns: repeat(12, 1fr);"
                                        << "0 1 14%";
        QTest::newRow("two columns") << "grid-template-columns: 200px 1fr"
                                     << "0 1 48%";
        QTest::newRow("single") << "grid-template-columns: 1fr;"
                                << "1 1 100%";
        QTest::newRow("none") << ""
                              << "1 1 100%";
        QTest::newRow("auto fit") << "grid-template-columns: repeat(auto-fit, 150.5px);"
                                  << "1 1 150.5px";
        QTest::newRow("parentheses") << "grid-template-columns: fit-content(40%) 2fr;"
                                     << "0 1 48%";
    }
    void childFlex()
    {
        QFETCH(QString, columns);
        QFETCH(QString, flex);
        const QString out = htmlprep::rewriteStyleSheet(".g{display:grid;" + columns + "}");
        QVERIFY2(out.contains(".g > * { flex: " + flex + "; }"), qPrintable(out));
    }

    void gaps_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("rule"); // empty: no margin rule
        QTest::newRow("row px, column em") << "display:grid; row-gap: 8px; column-gap: 2em"
                                           << ".g > * { margin: 0 32px 8px 0; }";
        QTest::newRow("two values") << "display:grid; gap: 10px 20px"
                                    << ".g > * { margin: 0 20px 10px 0; }";
        QTest::newRow("flex with gap") << "display: flex; gap: 5px"
                                       << ".g > * { margin: 0 5px 5px 0; }";
        QTest::newRow("fraction") << "display: inline-flex; gap: 0.5rem"
                                  << ".g > * { margin: 0 8px 8px 0; }";
        QTest::newRow("row only") << "display:grid; row-gap: 3px"
                                  << ".g > * { margin: 0 0px 3px 0; }";
        QTest::newRow("later wins") << "display:flex; gap: 1px; gap: 2px"
                                    << ".g > * { margin: 0 2px 2px 0; }";
        QTest::newRow("no gap") << "display:grid"
                                << "";
        QTest::newRow("block with gap") << "display:block; gap: 4px"
                                        << "";
    }
    void gaps()
    {
        QFETCH(QString, body);
        QFETCH(QString, rule);
        int gapCount = -1;
        const QString out = htmlprep::rewriteStyleSheet(".g {" + body + "}", nullptr, &gapCount);
        if (rule.isEmpty()) {
            QVERIFY2(!out.contains("margin"), qPrintable(out));
            QCOMPARE(gapCount, 0);
        } else {
            QVERIFY2(out.contains(rule), qPrintable(out));
            QCOMPARE(gapCount, 1);
        }
    }

    void flexWithoutGapStaysAsItWas()
    {
        const QString css = ".f { display: flex; color: red }";
        QCOMPARE(htmlprep::rewriteStyleSheet(css), css);
    }

    void generatedRuleNotRepeated()
    {
        const QString css = ".g{display:grid}\n.g > * { flex: 1 1 100%; }";
        int grids = 0;
        const QString out = htmlprep::rewriteStyleSheet(css, &grids);
        QCOMPARE(out.count(".g > * { flex: 1 1 100%; }"), 1);
        QCOMPARE(grids, 1);
    }

    void atRulesAndMedia()
    {
        const QString face = "@font-face { font-family: X; src: url(x.woff); }";
        QCOMPARE(htmlprep::rewriteStyleSheet(face), face);
        const QString media = "@media (min-width: 600px) { .g { display: grid; } }";
        QCOMPARE(htmlprep::rewriteStyleSheet(media),
                 QString("@media (min-width: 600px) { .g { display: flex; flex-wrap: wrap; }\n"
                         ".g > * { flex: 1 1 100%; } }"));
    }

    void displaySubstitution()
    {
        QCOMPARE(htmlprep::gridToFlexDisplay("display:grid;DISPLAY : inline-grid"),
                 QString("display: flex; flex-wrap: wrap;display: inline-flex; flex-wrap: wrap"));
    }

    void wholePage()
    {
        const QString page = "<html><head><style>.g{display:grid;gap:4px}</style></head><body>"
                             "<div style=\"display: grid\">a</div>"
                             "<div style='display: grid'>b</div>"
                             "<svg width=\"100%\" height=\"50\"><rect/></svg></body></html>";
        const htmlprep::NormalizedHtml n = htmlprep::normalizeForLightEngine(page);
        QCOMPARE(n.gridContainers, 2);
        QCOMPARE(n.gapRules, 1);
        QCOMPARE(n.inlineSvgs, 1);
        QVERIFY(n.html.contains("<div style=\"display: flex; flex-wrap: wrap\">a</div>"));
        QVERIFY(n.html.contains("<div style='display: grid'>b</div>"));
        QVERIFY(n.html.contains(".g > * { margin: 0 4px 4px 0; }</style>"));
        QVERIFY(
            n.html.contains("<img width=\"100\" height=\"50\" src=\"data:image/svg+xml;base64,"));
        QVERIFY(!n.html.contains("<svg"));
    }

    void svgImages_data()
    {
        QTest::addColumn<QString>("svg");
        QTest::addColumn<QString>("size");
        QTest::newRow("width and height") << "<svg width=\"100%\" height=\"50\"></svg>"
                                          << " width=\"100\" height=\"50\"";
        QTest::newRow("view box") << "<svg viewBox=\"0 0 24 24\"><path d=\"M0\"/></svg>"
                                  << " width=\"24\" height=\"24\"";
        QTest::newRow("stroke width is no width")
            << "<svg stroke-width=\"2\" viewBox=\"0 0 10 20\"></svg>"
            << " width=\"10\" height=\"20\"";
        QTest::newRow("neither") << "<SVG xmlns=\"http://www.w3.org/2000/svg\">\n<g/>\n</SVG>"
                                 << "";
    }
    void svgImages()
    {
        QFETCH(QString, svg);
        QFETCH(QString, size);
        int count = -1;
        const QString out = htmlprep::inlineSvgToImages("<p>a</p>" + svg + "<p>b</p>", &count);
        QCOMPARE(count, 1);
        QCOMPARE(out,
                 "<p>a</p><img" + size + " src=\"data:image/svg+xml;base64,"
                     + QString::fromLatin1(svg.toUtf8().toBase64()) + "\"><p>b</p>");
    }

    void pageWithoutSvgUnchanged()
    {
        int count = -1;
        const QString page = "<p>no drawings</p>";
        QCOMPARE(htmlprep::inlineSvgToImages(page, &count), page);
        QCOMPARE(count, 0);
        QCOMPARE(htmlprep::inlineSvgToImages(page), page);
    }

    void twoSvgsAndUnicode()
    {
        int count = 0;
        const QString out = htmlprep::inlineSvgToImages(
            "<svg width=\"1\" height=\"2\"><text>ação</text></svg>|<svg></svg>", &count);
        QCOMPARE(count, 2);
        QVERIFY(out.contains(QString::fromLatin1(
            QString("<svg width=\"1\" height=\"2\"><text>ação</text></svg>").toUtf8().toBase64())));
        QVERIFY(out.contains("\">|<img src=\""));
    }
};

QTEST_GUILESS_MAIN(TestHtmlPrep)
#include "tst_htmlprep.moc"
