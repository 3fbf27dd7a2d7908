#include "app/text/formatter/formatter.h"
#include "app/text/formatter/jsonformatter.h"
#include "app/text/formatter/xmlformatter.h"

#include <QtTest>

using namespace formatter;

namespace {

Options compact()
{
    Options o;
    o.mode = Mode::Compact;
    return o;
}

QString nested(int depth, const QString &inner)
{
    QString text;
    for (int i = 0; i < depth; ++i)
        text += QStringLiteral("<e>");
    text += inner;
    for (int i = 0; i < depth; ++i)
        text += QStringLiteral("</e>");
    return text;
}

} // namespace

class TestFormatter : public QObject
{
    Q_OBJECT

private slots:
    void prettyJson()
    {
        const Result r = format(Json, QStringLiteral(R"({"a":1,"b":[true,null],"c":{}})"));
        QCOMPARE(r.error, 0);
        QCOMPARE(
            *r.text,
            QStringLiteral("{\n    \"a\": 1,\n    \"b\": [\n        true,\n        null\n    ],\n"
                           "    \"c\": {}\n}"));
        QCOMPARE(r.usedFormat, int(Json));
        const Result c
            = format(Json, QStringLiteral(R"({"a":1,"b":[true,null],"c":{}})"), compact());
        QCOMPARE(*c.text, QStringLiteral(R"({"a":1,"b":[true,null],"c":{}})"));
    }

    void finalLineBreak()
    {
        Options crlf;
        crlf.newline = QStringLiteral("\r\n");
        QCOMPARE(*format(Json, QStringLiteral("[1]\r\n"), crlf).text,
                 QStringLiteral("[\r\n    1\r\n]\r\n"));
        QCOMPARE(*format(Json, QStringLiteral("[1]\r\n"), compact()).text, QStringLiteral("[1]"));
    }

    void prefixAndIndent()
    {
        Options o;
        o.prefix = QStringLiteral("  ");
        o.indent = QStringLiteral("\t");
        QCOMPARE(*format(Json, QStringLiteral("[1,2]"), o).text,
                 QStringLiteral("[\n  \t1,\n  \t2\n  ]"));
        QCOMPARE(*format(Xml, QStringLiteral("<a><b/></a>"), o).text,
                 QStringLiteral("<a>\n  \t<b/>\n  </a>"));
    }

    void jsonErrors_data()
    {
        QTest::addColumn<int>("fmt");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::newRow("empty") << 1 << "" << 1 << 0 << "" << 1 << 1;
        QTest::newRow("blank") << 1 << "  \n " << 1 << 0 << "" << 1 << 1;
        QTest::newRow("trailing comma") << 1 << "[1,]" << 13 << 2 << "," << 1 << 3;
        QTest::newRow("single quote") << 1 << "{'a':1}" << 9 << 1 << "" << 1 << 2;
        QTest::newRow("unquoted key") << 1 << "{a:1}" << 8 << 1 << "a" << 1 << 2;
        QTest::newRow("leading zero") << 1 << "[01]" << 6 << 1 << "01" << 1 << 2;
        QTest::newRow("lone minus") << 1 << "[-]" << 6 << 1 << "-" << 1 << 2;
        QTest::newRow("dot no digit") << 1 << "[1.]" << 6 << 1 << "1." << 1 << 2;
        QTest::newRow("exponent no digit") << 1 << "[1e]" << 6 << 1 << "1e" << 1 << 2;
        QTest::newRow("number with letters") << 1 << "{\"a\": 12px}" << 6 << 6 << "12px" << 1 << 7;
        QTest::newRow("minus before quote") << 1 << "[-\"x\"]" << 6 << 1 << "-" << 1 << 2;
        QTest::newRow("leading zero second line") << 1 << "[\n01]" << 6 << 2 << "01" << 2 << 1;
        QTest::newRow("crlf counts once") << 1 << "[1,\r\n01]" << 6 << 5 << "01" << 2 << 1;
        QTest::newRow("missing comma string")
            << 1 << "[\"a\" \"b\"]" << 11 << 5 << "\"b\"" << 1 << 6;
        QTest::newRow("missing colon") << 1 << "{\"a\" 1}" << 12 << 5 << "1" << 1 << 6;
        QTest::newRow("comma in empty object") << 1 << "{,}" << 2 << 1 << "," << 1 << 2;
        QTest::newRow("number as key") << 1 << "{1:2}" << 10 << 1 << "1" << 1 << 2;
        QTest::newRow("mismatched") << 1 << "[1}" << 15 << 2 << "}" << 1 << 3;
        QTest::newRow("lone close") << 1 << "]" << 2 << 0 << "]" << 1 << 1;
        QTest::newRow("content after") << 1 << "1 ]" << 16 << 2 << "]" << 1 << 3;
        QTest::newRow("unclosed") << 1 << "{\"a\":[1,2" << 14 << 5 << "[" << 1 << 6;
        QTest::newRow("tab in string") << 1 << "[\"a\tb\"]" << 5 << 3 << "" << 1 << 4;
        QTest::newRow("bad escape") << 1 << "[\"\\x\"]" << 4 << 2 << "\\x" << 1 << 3;
        QTest::newRow("short unicode escape") << 1 << "[\"\\u12\"]" << 4 << 2 << "\\u12" << 1 << 3;
        QTest::newRow("string meets line break") << 1 << "[\"a\nb\"]" << 3 << 1 << "" << 1 << 2;
        QTest::newRow("bad literal") << 1 << "[\nyes]" << 7 << 2 << "yes" << 2 << 1;
        QTest::newRow("comment in json") << 1 << "[1 // c\n]" << 17 << 3 << "//" << 1 << 4;
        QTest::newRow("open comment") << 3 << "[1 /* c" << 18 << 3 << "" << 1 << 4;
        QTest::newRow("bom later")
            << 1 << QStringLiteral("[1,\uFEFF2]") << 2 << 3 << QString(QChar(0xFEFF)) << 1 << 4;
        QTest::newRow("two values one line") << 1 << "1 2" << 16 << 2 << "2" << 1 << 3;
    }

    void jsonErrors()
    {
        QFETCH(int, fmt);
        QFETCH(QString, text);
        QFETCH(int, code);
        QFETCH(int, offset);
        QFETCH(QString, detail);
        QFETCH(int, line);
        QFETCH(int, column);
        const Result r = format(Format(fmt), text);
        QCOMPARE(r.error, code);
        QCOMPARE(r.offset, offset);
        QCOMPARE(r.detail, detail);
        QCOMPARE(r.line, line);
        QCOMPARE(r.column, column);
        QVERIFY(!r.text);
        QCOMPARE(check(Format(fmt), text).error, code);
    }

    void jsoncLayout_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("trailing comma kept") << "[1,]"
                                             << "[\n    1,\n]";
        QTest::newRow("head comment") << "// head\n{\"a\":1}"
                                      << "// head\n{\n    \"a\": 1\n}";
        QTest::newRow("comment after open") << "{ // c\n}"
                                            << "{ // c\n}";
        QTest::newRow("block comment inside") << "[ /* c */ ]"
                                              << "[ /* c */\n]";
        QTest::newRow("comment before comma") << "{\"a\":1 // c\n,\"b\":2}"
                                              << "{\n    \"a\": 1 // c\n    ,\n    \"b\": 2\n}";
        QTest::newRow("only comments") << "// a\n/* b */"
                                       << "// a\n/* b */";
    }

    void jsoncLayout()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const Result r = format(Jsonc, text);
        QCOMPARE(r.error, 0);
        QCOMPARE(*r.text, expected);
    }

    void jsoncCompactKeepsLineCommentEnd()
    {
        QCOMPARE(*format(Jsonc, QStringLiteral("[1, // c\n2]"), compact()).text,
                 QStringLiteral("[1,// c\n2]"));
    }

    void bomStaysAtStart()
    {
        const QString text = QChar(0xFEFF) + QStringLiteral("{\"a\":1}");
        QCOMPARE(*format(Json, text).text, QChar(0xFEFF) + QStringLiteral("{\n    \"a\": 1\n}"));
        QCOMPARE(*autoFormat(text), QChar(0xFEFF) + QStringLiteral("{\n    \"a\": 1\n}"));
    }

    void stringsPassUntouched()
    {
        const QString text = QStringLiteral("[\"\\u00e9\\n\",\"ação 😀\",1.50E+10]");
        QCOMPARE(*format(Json, text, compact()).text, text);
    }

    void jsonTurnsIntoJsonLines()
    {
        const Result r = format(Json, QStringLiteral("{\"a\": 1}\n[ 2 ]\n"));
        QCOMPARE(r.error, 0);
        QCOMPARE(r.usedFormat, int(JsonLines));
        QCOMPARE(*r.text, QStringLiteral("{\"a\":1}\n[2]\n"));
        QCOMPARE(check(Json, QStringLiteral("{\"a\": 1}\n[ 2 ]\n")).usedFormat, int(JsonLines));
    }

    void jsonLines()
    {
        const Result r = format(JsonLines, QStringLiteral("{ \"a\" : 1 }\r\n  \r\n[1, 2]"));
        QCOMPARE(*r.text, QStringLiteral("{\"a\":1}\r\n\r\n[1,2]"));
        const QString bad = QStringLiteral("1\n2\n[3,]\n");
        const Result e = format(JsonLines, bad);
        QCOMPARE(e.error, int(TrailingComma));
        QCOMPARE(e.line, 3);
        QCOMPARE(e.offset, 6);
        QCOMPARE(format(JsonLines, QStringLiteral("\n \n")).error, int(Empty));
        QVERIFY(looksLikeJsonLines(QStringLiteral("1\n2")));
        QVERIFY(!looksLikeJsonLines(QStringLiteral("1")));
        QVERIFY(!looksLikeJsonLines(QStringLiteral("x\n2")));
    }

    void conversions()
    {
        QCOMPARE(*jsonToLines(QStringLiteral("[1, {\"a\": [2,3]}, \"x,y\"]")).text,
                 QStringLiteral("1\n{\"a\":[2,3]}\n\"x,y\""));
        QCOMPARE(*jsonToLines(QStringLiteral("[]")).text, QString());
        QCOMPARE(*jsonToLines(QStringLiteral("{\"a\":1}")).text, QStringLiteral("{\"a\":1}"));
        QCOMPARE(jsonToLines(QStringLiteral("[1,")).error, int(Unclosed));
        const Result a = jsonLinesToArray(QStringLiteral("1\n2"));
        QCOMPARE(*a.text, QStringLiteral("[\n    1,\n    2\n]"));
        QCOMPARE(a.usedFormat, int(Json));
        QCOMPARE(jsonLinesToArray(QStringLiteral("1\n{")).usedFormat, int(JsonLines));
    }

    void suffixesAndKinds()
    {
        QCOMPARE(formatForSuffix(QStringLiteral("JSON")), Json);
        QCOMPARE(formatForSuffix(QStringLiteral("Ipynb")), Json);
        QCOMPARE(formatForSuffix(QStringLiteral("ndjson")), JsonLines);
        QCOMPARE(formatForSuffix(QStringLiteral("svg")), Xml);
        QCOMPARE(formatForSuffix(QStringLiteral("sql")), Sql);
        QCOMPARE(formatForSuffix(QStringLiteral("txt")), None);
        QCOMPARE(formatForSuffix(QString()), None);
        for (int kind : {1, 2, 3, 4})
            QVERIFY(isJsonOrXml(kind));
        for (int kind : {0, 5, 6, -1})
            QVERIFY(!isJsonOrXml(kind));
        QCOMPARE(formatName(JsonLines), QStringLiteral("jsonl"));
        QCOMPARE(formatName(9), QString());
        QCOMPARE(detect(QStringLiteral("  \n<a/>")), Xml);
        QCOMPARE(detect(QStringLiteral("x{}")), None);
    }

    void sqlWithoutLayoutIsUnchanged()
    {
        const Result r = format(Sql, QStringLiteral("select 1"));
        QCOMPARE(r.error, 0);
        QCOMPARE(*r.text, QStringLiteral("select 1"));
        QCOMPARE(check(Sql, QStringLiteral("((")).error, 0);
        QCOMPARE(format(None, QStringLiteral("x")).error, int(Empty));
    }

    void mapPositionKeepsToken()
    {
        QCOMPARE(mapPosition(QStringLiteral("[ 1 ]"), 2, QStringLiteral("[\n    1\n]")), 6);
        QCOMPARE(mapPosition(QStringLiteral("[ 1 ]"), 5, QStringLiteral("[\n    1\n]")), 9);
        QCOMPARE(mapPosition(QStringLiteral("[ 1 ]"), 1, QStringLiteral("[\n    1\n]")), 1);
    }

    void printerDefaults()
    {
        const QString text;
        JsonFormatter json(text, false, Options());
        QCOMPARE(json.indentUnit(), QStringLiteral("    "));
        QCOMPARE(json.lineEnding(), QStringLiteral("\n"));
        QVERIFY(!json.minify());
        XmlFormatter xml(text, Options());
        QCOMPARE(xml.indentUnit(), QStringLiteral("  "));
        Options o;
        o.newline.clear();
        o.indent = QStringLiteral("\t");
        o.mode = Mode::Compact;
        JsonFormatter given(text, true, o);
        QCOMPARE(given.lineEnding(), QStringLiteral("\n"));
        QCOMPARE(given.indentUnit(), QStringLiteral("\t"));
        QVERIFY(given.minify());
    }

    void invalidNumberReplacesResult()
    {
        const QString text = QStringLiteral("[\n01]");
        JsonFormatter json(text, false, Options());
        Result out;
        out.text = QStringLiteral("old");
        QCOMPARE(json.invalidNumber(2, out), -1);
        QCOMPARE(out.error, int(BadNumber));
        QCOMPARE(out.detail, QStringLiteral("01"));
        QCOMPARE(out.line, 2);
        QVERIFY(!out.text);
    }

    void autoFormatting()
    {
        QVERIFY(!autoFormat(QString()));
        QVERIFY(!autoFormat(QStringLiteral(" \n ")));
        QVERIFY(!autoFormat(QStringLiteral("x {\"a\":1}")));
        QVERIFY(!autoFormat(QStringLiteral("{oops")));
        QCOMPARE(*autoFormat(QStringLiteral("  <a><b/></a>")), QStringLiteral("<a>\n  <b/>\n</a>"));
        QCOMPARE(*autoFormat(QStringLiteral("{\"a\":1}\n{\"b\":2}")),
                 QStringLiteral("{\"a\":1}\n{\"b\":2}"));
    }

    void xmlLayout_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("block") << "<a><b>x</b><c/></a>"
                               << "<a>\n  <b>x</b>\n  <c/>\n</a>";
        QTest::newRow("final break") << "<a><b>x</b><c/></a>\n"
                                     << "<a>\n  <b>x</b>\n  <c/>\n</a>\n";
        QTest::newRow("mixed") << "<p>Hello <b>x</b></p>"
                               << "<p>Hello <b>x</b></p>";
        QTest::newRow("preserve") << "<a xml:space=\"preserve\"><b/><c/></a>"
                                  << "<a xml:space=\"preserve\"><b/><c/></a>";
        QTest::newRow("blank content") << "<a>  </a>"
                                       << "<a>  </a>";
        QTest::newRow("empty") << "<a></a>"
                               << "<a></a>";
        QTest::newRow("cdata") << "<a><![CDATA[x]]><b/></a>"
                               << "<a><![CDATA[x]]><b/></a>";
        QTest::newRow("comment only") << "<a><!-- c --></a>"
                                      << "<a>\n  <!-- c -->\n</a>";
        QTest::newRow("prolog") << "<?xml version=\"1.0\"?><!DOCTYPE a [<!ELEMENT a ANY>]><a/>"
                                << "<?xml version=\"1.0\"?>\n<!DOCTYPE a [<!ELEMENT a ANY>]>\n<a/>";
        QTest::newRow("quoted gt") << "<a><b t=\"x>y\"/></a>"
                                   << "<a>\n  <b t=\"x>y\"/>\n</a>";
    }

    void xmlLayout()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        const Result r = format(Xml, text);
        QCOMPARE(r.error, 0);
        QCOMPARE(*r.text, expected);
    }

    void xmlCompact()
    {
        const Result r
            = format(Xml, QStringLiteral("<a>\n  <b>x y</b>\n  <c/>\n</a>\n"), compact());
        QCOMPARE(*r.text, QStringLiteral("<a><b>x y</b><c/></a>"));
    }

    void xmlDepth()
    {
        QCOMPARE(format(Xml, nested(512, QStringLiteral("<i/>"))).error, 0);
        const QString deep = nested(513, QString());
        const Result r = format(Xml, deep);
        QCOMPARE(r.error, int(TooDeep));
        QCOMPARE(r.offset, 512 * 3);
    }

    void xmlErrors()
    {
        const Result r = format(Xml, QStringLiteral("<a>"));
        QCOMPARE(r.error, int(XmlNotWellFormed));
        QVERIFY(!r.message.isEmpty());
        QCOMPARE(r.line, 1);
        QCOMPARE(r.column, 4);
        QCOMPARE(r.detail, QString());
        const Result blank = check(Xml, QStringLiteral("  "));
        QCOMPARE(blank.error, int(Empty));
        QCOMPARE(blank.line, 1);
        QCOMPARE(blank.column, 1);
        QCOMPARE(check(Xml, QStringLiteral("<a/>")).error, 0);
    }

    void compactGuard()
    {
        QVERIFY(sameCompactForm(Json, QStringLiteral("[1, 2]"), QStringLiteral("[1,2]")));
        QVERIFY(!sameCompactForm(Json, QStringLiteral("[1, 2]"), QStringLiteral("[2,1]")));
        QVERIFY(!sameCompactForm(Json, QStringLiteral("[1,"), QStringLiteral("[1,")));
        QVERIFY(
            sameCompactForm(Xml, QStringLiteral("<a>\n <b/></a>"), QStringLiteral("<a><b/></a>")));
    }
};

QTEST_APPLESS_MAIN(TestFormatter)
#include "tst_formatter.moc"
