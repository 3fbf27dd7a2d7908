#include "app/text/tableclip.h"
#include "app/text/textutil.h"

#include <QtTest>

using tableclip::Format;
using Rows = QList<QStringList>;

class TestTableClip : public QObject
{
    Q_OBJECT

    const QStringList header{"a", "b"};
    const Rows rows{{"1", "x"}, {"2", ""}};

private slots:
    void basicFormats_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("text");

        QTest::newRow("tsv") << int(Format::Tsv) << "a\tb\n1\tx\n2\t";
        QTest::newRow("csv") << int(Format::Csv) << "a,b\n1,x\n2,";
        QTest::newRow("markdown") << int(Format::Markdown)
                                  << "| a | b |\n| --- | --- |\n| 1 | x |\n| 2 |  |";
        QTest::newRow("json") << int(Format::Json)
                              << "[\n  {\"a\": 1, \"b\": \"x\"},\n  {\"a\": 2, \"b\": null}\n]";
        QTest::newRow("jsonl") << int(Format::JsonLines)
                               << "{\"a\": 1, \"b\": \"x\"}\n{\"a\": 2, \"b\": null}";
        QTest::newRow("yaml") << int(Format::Yaml) << "- a: 1\n  b: x\n- a: 2\n  b: null";
        QTest::newRow("python") << int(
            Format::Python) << "[\n    {\"a\": 1, \"b\": \"x\"},\n    {\"a\": 2, \"b\": None},\n]";
        QTest::newRow("js") << int(Format::JavaScript)
                            << "[\n  { a: 1, b: \"x\" },\n  { a: 2, b: null },\n]";
        QTest::newRow("pandas")
            << int(Format::Pandas)
            << "pd.DataFrame([\n    {\"a\": 1, \"b\": \"x\"},\n    {\"a\": 2, \"b\": None},\n])";
        QTest::newRow("polars") << int(Format::Polars)
                                << "pl.DataFrame([\n    {\"a\": 1, \"b\": \"x\"},\n    {\"a\": 2, "
                                   "\"b\": None},\n])";
    }

    void basicFormats()
    {
        QFETCH(int, format);
        QTEST(tableclip::render(header, rows, Format(format)), "text");
    }

    void delimitedCells_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cell");
        QTest::newRow("csv comma") << 1 << "a,b"
                                   << "\"a,b\"";
        QTest::newRow("csv quote") << 1 << "a\"b"
                                   << "\"a\"\"b\"";
        QTest::newRow("csv tab") << 1 << "a\tb"
                                 << "a\tb";
        QTest::newRow("csv formula") << 1 << "=SUM(A1)"
                                     << "=SUM(A1)";
        QTest::newRow("csv line feed") << 1 << "a\nb"
                                       << "\"a\nb\"";
        QTest::newRow("csv empty") << 1 << ""
                                   << "";
        QTest::newRow("tsv tab") << 0 << "a\tb"
                                 << "\"a\tb\"";
        QTest::newRow("tsv line feed") << 0 << "a\nb"
                                       << "\"a\nb\"";
        QTest::newRow("tsv carriage return") << 0 << "a\rb"
                                             << "\"a\rb\"";
        QTest::newRow("tsv leading quote") << 0 << "\"x\" y\""
                                           << "\"\"\"x\"\" y\"\"\"";
        QTest::newRow("tsv inner quote") << 0 << "a\"b"
                                         << "a\"b";
        QTest::newRow("tsv comma") << 0 << "a,b"
                                   << "a,b";
        QTest::newRow("tsv empty") << 0 << ""
                                   << "";
        QTest::newRow("other format") << 4 << "a\tb"
                                      << "\"a\tb\"";
    }

    void delimitedCells()
    {
        QFETCH(int, format);
        QFETCH(QString, text);
        QTEST(tableclip::delimitedCell(format, text), "cell");
    }

    void digitsAndHeaderNames()
    {
        QVERIFY(tableclip::hasFewDigits(QStringLiteral("123456789012345")));
        QVERIFY(!tableclip::hasFewDigits(QStringLiteral("1234567890123456")));
        QVERIFY(!tableclip::hasFewDigits(QStringLiteral("1.234.567.890.123.456")));
        QVERIFY(tableclip::hasFewDigits(QStringLiteral("-1,234.5e10 abc")));
        QVERIFY(tableclip::hasFewDigits(QString()));
        QVERIFY(!tableclip::hasFewDigits(QString(16, QChar(0x0663)))); // Arabic-Indic three
        QVERIFY(tableclip::hasFewDigits(QString(15, QChar(0x0663))));

        QCOMPARE(tableclip::headerNames({"a", "", "c"}, 4),
                 (QStringList{"a", "coluna2", "c", "coluna4"}));
        QCOMPARE(tableclip::headerNames({"a", "b"}, 1), QStringList{"a"});
        QCOMPARE(tableclip::headerNames({" "}, 1), QStringList{" "});
        QVERIFY(tableclip::headerNames({"a"}, 0).isEmpty());
        QVERIFY(tableclip::headerNames({"a"}, -2).isEmpty());
    }

    void html()
    {
        const QString td = " style=\"border:1px solid #cccccc;padding:4px 8px;\"";
        const QString th = " style=\"border:1px solid #cccccc;padding:4px "
                           "8px;background:#f2f2f2;text-align:left;\"";
        QCOMPARE(tableclip::render({"h"}, {{"<b>&\"\r\nx"}}, Format::Html),
                 "<table style=\"border-collapse:collapse;\">\n<thead><tr><th" + th
                     + ">h</th></tr></thead>\n<tbody>\n<tr><td" + td
                     + ">&lt;b&gt;&amp;\"<br>x</td></tr>\n</tbody>\n</table>");
        QCOMPARE(tableclip::render({}, {{"1"}}, Format::Html),
                 "<table style=\"border-collapse:collapse;\">\n<tbody>\n<tr><td" + td
                     + ">1</td></tr>\n</tbody>\n</table>");
    }

    void widthAndNames()
    {
        const Rows wide{{"1", "2", "3"}};
        QCOMPARE(tableclip::render({"a", ""}, wide, Format::JsonLines),
                 QString("{\"a\": 1, \"coluna2\": 2, \"coluna3\": 3}"));
        QCOMPARE(tableclip::render({"a"}, wide, Format::Tsv), QString("a\t\t\n1\t2\t3"));
        QCOMPARE(tableclip::render({"a"}, wide, Format::Markdown),
                 QString("| a |  |  |\n| --- | --- | --- |\n| 1 | 2 | 3 |"));
        QCOMPARE(tableclip::render({}, {{"x"}}, Format::Markdown), QString("|  |\n| --- |\n| x |"));
        QCOMPARE(tableclip::render({}, {{"x"}}, Format::Csv), QString("x"));
        QCOMPARE(tableclip::render({}, {}, Format::Json), QString());
        QCOMPARE(tableclip::render({}, {{}}, Format::Tsv), QString());
        QCOMPARE(tableclip::render({"a"}, {{"1"}}, Format(11)), QString());
        QCOMPARE(tableclip::render({"a"}, {{"1"}}, Format(-1)), QString());
    }

    void numbersAndStrings()
    {
        const QStringList h{"v"};
        for (const QString cell : {"0123", "1e3", "+5", "1,5"}) {
            QCOMPARE(tableclip::render(h, {{cell}}, Format::JsonLines),
                     "{\"v\": \"" + cell + "\"}");
            QCOMPARE(tableclip::render(h, {{cell}}, Format::Python),
                     "[\n    {\"v\": \"" + cell + "\"},\n]");
            QCOMPARE(tableclip::render(h, {{cell}}, Format::Yaml), "- v: \"" + cell + "\"");
        }
        const QString big = "1234567890123456";
        QCOMPARE(tableclip::render(h, {{big}}, Format::JsonLines), "{\"v\": \"" + big + "\"}");
        QCOMPARE(tableclip::render(h, {{big}}, Format::Yaml), "- v: \"" + big + "\"");
        QCOMPARE(tableclip::render(h, {{big}}, Format::JavaScript),
                 "[\n  { v: \"" + big + "\" },\n]");
        QCOMPARE(tableclip::render(h, {{big}}, Format::Python), "[\n    {\"v\": " + big + "},\n]");
        QCOMPARE(tableclip::render(h, {{"-0.25"}}, Format::JsonLines), QString("{\"v\": -0.25}"));
    }

    void plainNumber_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("plain");
        for (const char *yes : {"0.5", "-12", "10", "0"})
            QTest::newRow(yes) << QString(yes) << true;
        for (const char *no : {"012", "+1", "1e5", "1,5", ".5", "5\n", ""})
            QTest::newRow(no) << QString(no) << false;
    }

    void plainNumber()
    {
        QFETCH(QString, text);
        QTEST(textutil::isPlainNumber(text), "plain");
    }

    void yamlAndKeys()
    {
        QCOMPARE(tableclip::render({"k"}, {{"Yes"}}, Format::Yaml), QString("- k: \"Yes\""));
        QCOMPARE(tableclip::render({"k"}, {{"null"}}, Format::Yaml), QString("- k: \"null\""));
        QCOMPARE(tableclip::render({"k"}, {{"New York"}}, Format::Yaml), QString("- k: New York"));
        QCOMPARE(tableclip::render({"k"}, {{"a:b"}}, Format::Yaml), QString("- k: \"a:b\""));
        QCOMPARE(tableclip::render({"k"}, {{"trail "}}, Format::Yaml), QString("- k: \"trail \""));
        QCOMPARE(tableclip::render({"my key", "on"}, {{"1", "2"}}, Format::Yaml),
                 QString("- my key: 1\n  \"on\": 2"));
        QCOMPARE(tableclip::render({"my key", "$ok"}, {{"1", "2"}}, Format::JavaScript),
                 QString("[\n  { \"my key\": 1, $ok: 2 },\n]"));
    }

    void escaping()
    {
        QCOMPARE(tableclip::jsonEscape(QString("a\tb\"c\\d\x01") + QChar(0x1f) + "é"),
                 QString("a\\tb\\\"c\\\\d\\u0001\\u001fé"));
        QCOMPARE(tableclip::render({"c"}, {{"a|b\r\nc\\"}}, Format::Markdown),
                 QString("| c |\n| --- |\n| a\\|b<br>c\\\\ |"));
        QCOMPARE(tableclip::render({"c"}, {{"say \"hi\""}, {"\"q"}, {"t\tu"}}, Format::Tsv),
                 QString("c\nsay \"hi\"\n\"\"\"q\"\n\"t\tu\""));
        QCOMPARE(tableclip::render({"c"}, {{"=1,2"}, {"q\""}}, Format::Csv),
                 QString("c\n\"=1,2\"\n\"q\"\"\""));
    }

    void usesColumnNames()
    {
        for (int f = 0; f <= 10; ++f)
            QCOMPARE(tableclip::usesColumnNames(Format(f)), f >= 4);
    }

    void markdownAlignment()
    {
        QCOMPARE(tableclip::markdownTable({"a", "b", "c", "d"}, {}, {1, 2, 3}),
                 QString("| a | b | c | d |\n| :-- | :-: | --: | --- |"));
        QCOMPARE(tableclip::markdownTable({}, {}, {1}), QString());
    }

    void resultSnippet()
    {
        QCOMPARE(
            tableclip::resultSnippet(
                "  My \n result ", {"n"}, {{"1"}}, {3}, "  two\n lines ", "\n select '```' \n"),
            QString("My result\n| n |\n| --: |\n| 1 |\n\n*two lines*\n\n````sql\nselect "
                    "'```'\n````\n"));
        QCOMPARE(tableclip::resultSnippet("T", {"n"}, {}, {}, " ", "select 1"),
                 QString("T\n| n |\n| --- |\n\n```sql\nselect 1\n```\n"));
        QCOMPARE(tableclip::resultSnippet("T", {}, {}, {}, "", ""), QString("T\n"));
    }
};

QTEST_GUILESS_MAIN(TestTableClip)
#include "tst_tableclip.moc"
