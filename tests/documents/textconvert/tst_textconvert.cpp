#include "documents/textconvert/htmlent.h"
#include "documents/textconvert/textconvert.h"

#include <QtTest>

using textconvert::Format;
using textconvert::Problem;

Q_DECLARE_METATYPE(textconvert::Format)
Q_DECLARE_METATYPE(textconvert::Problem)

// The text converter: its catalogue, format detection, prechecks, runs and messages.
class TestTextConvert : public QObject
{
    Q_OBJECT

private slots:
    void catalogue()
    {
        QCOMPARE(textconvert::allKinds().size(), 31);
        QVERIFY(textconvert::title(31).isEmpty());
        QVERIFY(textconvert::formatName(16).isEmpty());
        QVERIFY(textconvert::suffixFor(int(Format::Query)).isEmpty());
        QCOMPARE(textconvert::suffixFor(int(Format::JsonLines)), QStringLiteral("jsonl"));
        QCOMPARE(textconvert::nameStyleOf(3), 0);
        QCOMPARE(textconvert::nameStyleOf(29), 2);
        QCOMPARE(textconvert::title(29), QStringLiteral("Nomes dos campos → snake_case"));
        QCOMPARE(textconvert::title(23), QStringLiteral("Texto → string JSON (\"…\\n…\")"));
        QVERIFY(textconvert::problemText(Problem::None).isEmpty());
        QVERIFY(textconvert::problemText(Problem(26)).isEmpty());
        QVERIFY(textconvert::noteText(textconvert::Note(6)).isEmpty());
        const QList<textconvert::MenuGroup> groups = textconvert::menuGroups();
        QCOMPARE(groups.size(), 5);
        QCOMPARE(groups.at(3).kinds, (QList<int>{17, 18, 19, 20, 16, 21, 22, 23, 24}));
        QCOMPARE(groups.at(0).separatorsBefore, (QList<int>{5, 7}));
    }

    void detect_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<Format>("expected");
        QTest::newRow("blanks") << "  \n "
                                << "" << Format::Text;
        QTest::newRow("object") << "{\"a\": 1}"
                                << "" << Format::Json;
        QTest::newRow("two objects") << "{\"a\": 1}\n{\"a\": 2}"
                                     << "" << Format::JsonLines;
        QTest::newRow("bad json goes on") << "{a: 1}"
                                          << "" << Format::Text;
        QTest::newRow("string") << "  \"a\\nb\"  "
                                << "" << Format::JsonString;
        QTest::newRow("two strings") << "\"a\" \"b\""
                                     << "" << Format::Text;
        QTest::newRow("xml") << "<p>hi</p>"
                             << "" << Format::Xml;
        QTest::newRow("html") << "<br>"
                              << "" << Format::Html;
        QTest::newRow("timestamps") << "1700000000\n\n1700000001"
                                    << "" << Format::UnixTimestamp;
        QTest::newRow("dates") << "2026-10-07\n2026-10-07T14:30:00Z"
                               << "" << Format::IsoDate;
        QTest::newRow("query") << "a=1&b=2"
                               << "" << Format::Query;
        QTest::newRow("address query") << "https://x.org/p?a=1&b=2#top"
                                       << "" << Format::Query;
        QTest::newRow("csv") << "a,b\n1,2"
                             << "" << Format::Csv;
        QTest::newRow("ragged csv") << "a,b\n1"
                                    << "" << Format::Text;
        QTest::newRow("markdown table") << "| a | b |\n| --- | --- |\n| 1 | 2 |"
                                        << "" << Format::MarkdownTable;
        QTest::newRow("one yaml line") << "name: Ana"
                                       << "" << Format::Text;
        QTest::newRow("one yaml line, hint") << "name: Ana"
                                             << "YML" << Format::Yaml;
        QTest::newRow("two yaml lines") << "name: Ana\nage: 3"
                                        << "" << Format::Yaml;
        QTest::newRow("percent") << "a%20b%2Fc"
                                 << "" << Format::UrlEncoded;
        QTest::newRow("percent with space") << "a%20b c"
                                            << "" << Format::Text;
        QTest::newRow("base64") << "aGVsbG8gd29ybGQh"
                                << "" << Format::Base64;
        QTest::newRow("short base64") << "aGVsbG8"
                                      << "" << Format::Text;
    }

    void detect()
    {
        QFETCH(QString, text);
        QFETCH(QString, hint);
        QFETCH(Format, expected);
        QCOMPARE(textconvert::detect(text, hint), expected);
    }

    void precheck_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<Problem>("expected");
        QTest::newRow("blank") << 17 << "   " << Problem::Empty;
        QTest::newRow("lines already")
            << 1 << "{\"a\":1}\n{\"a\":2}\n{\"a\":3}" << Problem::AlreadyJsonLines;
        QTest::newRow("json to lines") << 1 << "[1,2]" << Problem::None;
        QTest::newRow("not json") << 1 << "hello" << Problem::NotJson;
        QTest::newRow("lines to array") << 0 << "{\"a\":1}\n{\"a\":2}" << Problem::None;
        QTest::newRow("lines broken") << 0 << "{\"a\":1}\n{\"a\":" << Problem::NotJsonLines;
        QTest::newRow("short base64 decodes") << 18 << "aGk=" << Problem::None;
        QTest::newRow("not base64") << 18 << "a b!" << Problem::NotBase64;
        QTest::newRow("nothing encoded") << 20 << "plain" << Problem::NothingEncoded;
        QTest::newRow("no entities") << 22 << "a < b" << Problem::NoEntities;
        QTest::newRow("entities") << 22 << "a &lt; b" << Problem::None;
        QTest::newRow("not a json string") << 24 << "abc" << Problem::NotJsonString;
        QTest::newRow("bad timestamps") << 25 << "17000000000" << Problem::BadTimestamp;
    }

    void precheck()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(Problem, expected);
        QCOMPARE(textconvert::precheck(kind, text, textconvert::detect(text, QString())), expected);
    }

    void convert_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("output");
        QTest::addColumn<int>("count");
        QTest::newRow("array to lines") << 1 << "[{\"a\":1},{\"a\":2},{\"a\":3}]"
                                        << "{\"a\":1}\n{\"a\":2}\n{\"a\":3}" << 3;
        QTest::newRow("base64") << 17 << "olá"
                                << "b2zDoQ==" << 0;
        QTest::newRow("base64 over lines") << 18 << "b2zD\n  oQ=="
                                           << "olá" << 0;
        QTest::newRow("url encode") << 19 << "a b-._~é"
                                    << "a%20b-._~%C3%A9" << 0;
        QTest::newRow("url decode plus") << 20 << "one+two%20three"
                                         << "one two three" << 0;
        QTest::newRow("html escape twice") << 21 << "&lt; \"'"
                                           << "&amp;lt; &quot;&#39;" << 0;
        QTest::newRow("html unescape") << 22 << "&lt;&eacute;&#65;&#x42;&nada;"
                                       << "<éAB&nada;" << 0;
        QTest::newRow("json string") << 23 << "a\"b\\\n\x01/é"
                                     << "\"a\\\"b\\\\\\n\\u0001/é\"" << 0;
        QTest::newRow("from json string") << 24 << " \"a\\\"b\\n\" "
                                          << "a\"b\n"
                                          << 0;
        QTest::newRow("epoch") << 25 << "1700000000\n1700000000123\n\n-1000000000"
                               << "2023-11-14T22:13:20Z\n2023-11-14T22:13:20.123Z\n\n"
                                  "1938-04-24T22:13:20Z"
                               << 3;
        QTest::newRow("iso") << 26 << "2026-10-07T14:30:00+03:00\r\n2026-10-07T14:30:00.5Z"
                             << "1791372600\n1791383400500" << 2;
    }

    void convert()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        QFETCH(QString, output);
        QFETCH(int, count);
        const textconvert::Result result = textconvert::convert(kind, text, {});
        QCOMPARE(result.problem, Problem::None);
        QVERIFY(result.output);
        QCOMPARE(*result.output, output);
        QCOMPARE(result.count, count);
    }

    void roundTripsAndNotes()
    {
        const QString text = QStringLiteral("linha \"um\"\r\n\tdois\\");
        const textconvert::Result quoted = textconvert::convert(23, text, {});
        QCOMPARE(quoted.outputFormat, Format::JsonString);
        const textconvert::Result back = textconvert::convert(24, *quoted.output, {});
        QCOMPARE(*back.output, text);

        const textconvert::Result dates
            = textconvert::convert(26, QStringLiteral("2026-10-07\n2026-10-07 14:30"), {});
        QCOMPARE(*dates.output, QStringLiteral("1791331200\n1791383400"));
        QCOMPARE(dates.notes, (QList<textconvert::Note>{textconvert::Note::AssumedUtc}));
        const textconvert::Result zoned
            = textconvert::convert(26, QStringLiteral("2026-10-07T14:30:00Z"), {});
        QVERIFY(zoned.notes.isEmpty());
    }

    void failures()
    {
        textconvert::Result result = textconvert::convert(17, QStringLiteral("  "), {});
        QCOMPARE(result.problem, Problem::Empty);
        QCOMPARE(textconvert::errorMessage(result), QStringLiteral("Não há texto para converter."));
        QCOMPARE(textconvert::convert(31, QStringLiteral("x"), {}).problem, Problem::Empty);

        result = textconvert::convert(18, QStringLiteral("AAEC"), {}); // bytes 0, 1, 2
        QCOMPARE(result.problem, Problem::BinaryContent);
        QVERIFY(!result.output);
        QVERIFY(!textconvert::convert(18, QStringLiteral("ab-/"), {}).output);
        QCOMPARE(textconvert::convert(20, QStringLiteral("50%"), {}).problem,
                 Problem::BinaryContent);
        QCOMPARE(textconvert::convert(22, QStringLiteral("a < b"), {}).problem,
                 Problem::NoEntities);

        result = textconvert::convert(26, QStringLiteral("2026-10-07\nontem"), {});
        QCOMPARE(result.problem, Problem::BadIsoDate);
        QCOMPARE(result.line, 2);
        QCOMPARE(textconvert::errorMessage(result),
                 QStringLiteral("Linha 2 (\"ontem\"): ")
                     + textconvert::problemText(Problem::BadIsoDate));
        result = textconvert::convert(25, QStringLiteral("1700000000\n1700000001\n\nx"), {});
        QCOMPARE(result.line, 4);

        // The formatter's refusal comes with its place.
        result = textconvert::convert(1, QStringLiteral("[1,\n yes]"), {});
        QCOMPARE(result.problem, Problem::Syntax);
        QCOMPARE(result.diagnosticKind, 1);
        QCOMPARE(result.diagnostic.line, 2);
        QVERIFY(textconvert::errorMessage(result).startsWith(
            QStringLiteral("JSON inválido na linha 2, coluna 2: ")));
        QVERIFY(textconvert::shortErrorMessage(result).startsWith(
            QStringLiteral("JSON inválido (2:2): ")));
    }

    void lineEndingsOfOutput()
    {
        textconvert::Options options;
        options.newline = QStringLiteral("\r\n");
        const textconvert::Result result
            = textconvert::convert(25, QStringLiteral("1700000000\n1700000000"), options);
        QCOMPARE(*result.output, QStringLiteral("2023-11-14T22:13:20Z\r\n2023-11-14T22:13:20Z"));
    }

    void fieldNames()
    {
        const QString text = QStringLiteral(
            "{ \"firstName\" : \"Ana\",\n  \"list\": [{\"zipCode\": 1}, \"notAKey\"],\n"
            "  \"say\": \"keepMe\" }");
        const textconvert::RenameResult renamed = textconvert::renameKeys(text, 2);
        QCOMPARE(renamed.changed, 2);
        QCOMPARE(renamed.text,
                 QStringLiteral("{ \"first_name\" : \"Ana\",\n  \"list\": [{\"zip_code\": 1}, "
                                "\"notAKey\"],\n  \"say\": \"keepMe\" }"));
        QVERIFY(renamed.collision.isEmpty());

        textconvert::Result result = textconvert::convert(29, text, {});
        QCOMPARE(result.count, 2);
        QCOMPARE(result.outputFormat, Format::Json);

        const QString clash = QStringLiteral("{\"aB\": 1, \"a_b\": 2}");
        QCOMPARE(textconvert::precheck(29, clash, Format::Json), Problem::NameCollision);
        result = textconvert::convert(29, clash, {});
        QCOMPARE(result.problem, Problem::NameCollision);
        QCOMPARE(textconvert::errorMessage(result),
                 QStringLiteral("Dois campos do mesmo objeto ficariam com o nome \"a_b\": nada foi "
                                "alterado."));

        const QString snake = QStringLiteral("{\"a_b\": {\"c_d\": 1}}");
        QCOMPARE(textconvert::precheck(29, snake, Format::Json), Problem::NoNameChanges);
        QCOMPARE(textconvert::convert(29, snake, {}).problem, Problem::NoNameChanges);
        // JSON Lines keeps its form.
        result = textconvert::convert(27, QStringLiteral("{\"a_b\":1}\n{\"c_d\":2}"), {});
        QCOMPARE(*result.output, QStringLiteral("{\"aB\":1}\n{\"cD\":2}"));
        QCOMPARE(result.outputFormat, Format::JsonLines);
        // Duplicate keys of one object are no collision.
        QCOMPARE(textconvert::precheck(30, QStringLiteral("{\"aB\":1,\"aB\":2}"), Format::Json),
                 Problem::None);
    }

    void queryParameters()
    {
        textconvert::Result result = textconvert::convert(
            16, QStringLiteral("https://x.org/?a=1&b=x+y&a=%C3%A9&c#frag"), {});
        QCOMPARE(result.problem, Problem::None);
        QCOMPARE(
            *result.output,
            QStringLiteral("{\n    \"a\": [\n        \"1\",\n        \"é\"\n    ],\n    \"b\": "
                           "\"x y\",\n    \"c\": \"\"\n}"));
        QCOMPARE(result.count, 3);
        QCOMPARE(textconvert::convert(16, QStringLiteral("just text"), {}).problem,
                 Problem::NotQuery);

        result = textconvert::convert(
            6, QStringLiteral("{\"q\": \"a b\", \"n\": null, \"t\": [1, \"é\"]}"), {});
        QCOMPARE(*result.output, QStringLiteral("q=a%20b&n=&t=1&t=%C3%A9"));
        QCOMPARE(result.count, 4);
        // An array inside an array passes the precheck and fails when run.
        const QString nested = QStringLiteral("{\"a\": [1, [2]]}");
        QCOMPARE(textconvert::precheck(6, nested, Format::Json), Problem::None);
        QCOMPARE(textconvert::convert(6, nested, {}).problem, Problem::NotFlatObject);
        QCOMPARE(textconvert::precheck(6, QStringLiteral("{\"a\": {}}"), Format::Json),
                 Problem::NotFlatObject);
    }

    void tables()
    {
        textconvert::Result result = textconvert::convert(
            4, QStringLiteral("{\"a\": {\"b\": 1, \"c\": [1, 2]}, \"d\": \"x,y\"}"), {});
        QCOMPARE(*result.output, QStringLiteral("a.b,a.c,d\n1,\"[1,2]\",\"x,y\""));
        QCOMPARE(result.notes, (QList<textconvert::Note>{textconvert::Note::Flattened}));
        QCOMPARE(textconvert::precheck(4, QStringLiteral("[]"), Format::Json), Problem::NotRows);
        QCOMPARE(textconvert::convert(5, QStringLiteral("[1]"), {}).problem, Problem::NotRows);

        result = textconvert::convert(
            5, QStringLiteral("[{\"name\": \"Ana\", \"age\": 30}, {\"city\": \"a|b\"}]"), {});
        QCOMPARE(*result.output,
                 QStringLiteral("| name | age | city |\n| ---- | --: | ---- |\n| Ana  |  30 |      "
                                "|\n|      |     | a\\|b |"));
        QCOMPARE(result.count, 2);

        // A CSV header shorter than a row gets a named column; blank trailing lines go.
        result = textconvert::convert(10, QStringLiteral("a,a,\n42,007,true,x\n\n"), {});
        QCOMPARE(*result.output,
                 QStringLiteral("[\n    {\n        \"a\": 42,\n        \"a_2\": \"007\",\n        "
                                "\"coluna_3\": true,\n        \"coluna_4\": \"x\"\n    }\n]"));
        QCOMPARE(result.notes, (QList<textconvert::Note>{textconvert::Note::TypedValues}));

        textconvert::Options options;
        options.tableName = QStringLiteral("my table");
        result
            = textconvert::convert(11, QStringLiteral("first name,b,c\nO'Brien,,3.0\n"), options);
        QCOMPARE(*result.output,
                 QStringLiteral("INSERT INTO \"my table\" (\"first name\", b, c) VALUES "
                                "('O''Brien', NULL, 3.0);"));

        result = textconvert::convert(
            12, QStringLiteral("| a | b |\n|---|---|\n| x \\| y | 1<BR/>2 |"), {});
        QCOMPARE(*result.output, QStringLiteral("a,b\nx | y,\"1\n2\""));
        QCOMPARE(textconvert::convert(13, QStringLiteral("no table"), {}).problem,
                 Problem::NotMarkdownTable);
        QCOMPARE(textconvert::convert(9, QStringLiteral("single"), {}).problem, Problem::NotCsv);
    }

    void yamlAndXml()
    {
        textconvert::Result result = textconvert::convert(
            2,
            QStringLiteral(
                "{\"name\": \"Ana\", \"tags\": [\"a\", \"b\"], \"people\": [{\"x\": "
                "\"yes\", \"y\": \"1.0\"}, [\"- z\", \"a: b\", \"\", \"hello world\"]]}"),
            {});
        QCOMPARE(
            *result.output,
            QStringLiteral("name: Ana\ntags:\n  - a\n  - b\npeople:\n  - x: \"yes\"\n    \"y\": "
                           "\"1.0\"\n  -\n    - \"- z\"\n    - \"a: b\"\n    - \"\"\n    - hello "
                           "world"));

        result = textconvert::convert(
            7, QStringLiteral("a: yes\nb: True\nc: ~\nd: '42'\ne: 42\nf: &x [1, 2]\ng: *x"), {});
        QCOMPARE(result.problem, Problem::None);
        QCOMPARE(*result.output,
                 QStringLiteral("{\n    \"a\": \"yes\",\n    \"b\": true,\n    \"c\": null,\n    "
                                "\"d\": \"42\",\n    \"e\": 42,\n    \"f\": [\n        1,\n        "
                                "2\n    ],\n    \"g\": [\n        1,\n        2\n    ]\n}"));

        // Nine levels of ten aliases would expand to a billion nodes.
        QString laughs = QStringLiteral("a: &a [x, x, x, x, x, x, x, x, x, x]\n");
        for (char c = 'b'; c <= 'i'; ++c) {
            const QString prev = QString(QChar(c - 1));
            laughs += QStringLiteral("%1: &%1 [*%2, *%2, *%2, *%2, *%2, *%2, *%2, *%2, *%2, *%2]\n")
                          .arg(QChar(c))
                          .arg(prev);
        }
        QCOMPARE(textconvert::convert(7, laughs, {}).problem, Problem::YamlTooLarge);
        // An anchor used ten times gives ten copies.
        textconvert::Options compact;
        result = textconvert::convert(
            7,
            QStringLiteral("a: &x {k: 1}\nb: [*x, *x, *x, *x, *x, *x, *x, *x, *x, *x]"),
            compact);
        QCOMPARE(result.problem, Problem::None);
        QCOMPARE(result.output->count(QStringLiteral("\"k\": 1")), 11);
        // An alias inside its own anchor.
        QCOMPARE(textconvert::convert(7, QStringLiteral("a: &x [1, *x]"), {}).problem,
                 Problem::YamlTooLarge);

        result = textconvert::convert(7, QStringLiteral("a: 1\nb: 2\nc: [1, 2\n"), {});
        QCOMPARE(result.problem, Problem::Syntax);
        QVERIFY(result.line >= 3);
        QVERIFY(
            textconvert::errorMessage(result).startsWith(QStringLiteral("YAML inválido na linha")));
        QVERIFY(
            textconvert::shortErrorMessage(result).startsWith(QStringLiteral("YAML inválido (")));

        result = textconvert::convert(
            3,
            QStringLiteral("{\"person\": {\"@id\": 7, \"2nd\": \"a<b\", \"my key\": null}}"),
            {});
        QCOMPARE(
            *result.output,
            QStringLiteral("<person id=\"7\">\n    <_2nd>a&lt;b</_2nd>\n    <my_key/>\n</person>"));
        result = textconvert::convert(3, QStringLiteral("[1, 2]"), {});
        QCOMPARE(*result.output,
                 QStringLiteral("<root>\n    <item>1</item>\n    <item>2</item>\n</root>"));

        result = textconvert::convert(
            8, QStringLiteral("<a x=\"1\"><!-- c --><b>one</b><b>two</b>text <c/> more</a>"), {});
        QCOMPARE(result.problem, Problem::None);
        QCOMPARE(*result.output,
                 QStringLiteral(
                     "{\n    \"a\": {\n        \"@x\": \"1\",\n        \"b\": [\n            "
                     "\"one\",\n            \"two\"\n        ],\n        \"c\": null,\n        "
                     "\"#text\": \"text more\"\n    }\n}"));
        QCOMPARE(result.notes,
                 (QList<textconvert::Note>{textconvert::Note::AttributesAsKeys,
                                           textconvert::Note::MixedText,
                                           textconvert::Note::CommentsDropped}));
        result = textconvert::convert(8, QStringLiteral("<a><b></a>"), {});
        QCOMPARE(result.problem, Problem::Syntax);
        QCOMPARE(result.diagnosticKind, 4);
    }

    void entities()
    {
        QCOMPARE(htmlent::decode(QStringLiteral("&amp;lt; &copy; &#8212; &bogus; & x")),
                 QStringLiteral("&lt; © — &bogus; & x"));
    }
};

QTEST_GUILESS_MAIN(TestTextConvert)
#include "tst_textconvert.moc"
