#include "app/text/csv.h"

#include <QtTest>

using Rows = QList<QStringList>;

class TestCsv : public QObject
{
    Q_OBJECT

private slots:
    void sniff_data()
    {
        QTest::addColumn<QString>("sample");
        QTest::addColumn<QChar>("delimiter");
        QTest::addColumn<QChar>("quote");
        QTest::addColumn<bool>("header");

        QTest::newRow("comma with header")
            << "name,age\nann,31\nbob,42" << QChar(u',') << QChar(u'"') << true;
        QTest::newRow("semicolon numbers") << "1;2\n3;4" << QChar(u';') << QChar(u'"') << false;
        QTest::newRow("bar") << "a|b|c\nd|e|f" << QChar(u'|') << QChar(u'"') << true;
        QTest::newRow("no lines") << "" << QChar(u',') << QChar(u'"') << true;
        QTest::newRow("only breaks") << "\r\n\n\r" << QChar(u',') << QChar(u'"') << true;
        QTest::newRow("apostrophe quote")
            << "'x','y'\n'z','w'" << QChar(u',') << QChar(u'\'') << true;
        QTest::newRow("apostrophe with double quote")
            << "'x','y'\n\"z\",'w'" << QChar(u',') << QChar(u'"') << true;
        QTest::newRow("tab, CR breaks")
            << "a\tb\r1\t2\r3\t4" << QChar(u'\t') << QChar(u'"') << true;
        QTest::newRow("uneven commas lose to steady semicolons")
            << "a,b;c\nd;e\nf,g,h,i;j" << QChar(u';') << QChar(u'"') << true;
        QTest::newRow("single numeric line") << "1,2" << QChar(u',') << QChar(u'"') << true;
    }

    void sniff()
    {
        QFETCH(QString, sample);
        const CsvDialect d = csv::sniffDialect(sample);
        QTEST(d.delimiter, "delimiter");
        QTEST(d.quote, "quote");
        QTEST(d.header, "header");
        QVERIFY(d.lineTerminator.isEmpty());
    }

    void parse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Rows>("rows");

        QTest::newRow("empty") << "" << Rows{};
        QTest::newRow("one line") << "a\n" << Rows{{"a"}};
        QTest::newRow("blank middle") << "a\n\nb" << Rows{{"a"}, {""}, {"b"}};
        QTest::newRow("trailing delimiter") << "a," << Rows{{"a", ""}};
        QTest::newRow("two quotes only") << "\"\"" << Rows{};
        QTest::newRow("quoted comma") << "\"a,b\",c" << Rows{{"a,b", "c"}};
        QTest::newRow("doubled quote") << "\"say \"\"hi\"\"\"" << Rows{{"say \"hi\""}};
        QTest::newRow("quoted breaks")
            << "\"l1\r\nl2\nl3\",x\r\ny" << Rows{{"l1\r\nl2\nl3", "x"}, {"y"}};
        QTest::newRow("text after closing quote") << "\"ab\"cd,e" << Rows{{"abcd", "e"}};
        QTest::newRow("quote mid field") << "ab\"c,  \"d" << Rows{{"ab\"c", "  \"d"}};
        QTest::newRow("unterminated at start") << "\"a,b\nc" << Rows{{"\"a", "b"}, {"c"}};
        QTest::newRow("unterminated keeps earlier rows")
            << "x,y\n1,\"open\nz,w" << Rows{{"x", "y"}, {"1", "\"open"}, {"z", "w"}};
        QTest::newRow("lone quote at end") << "a,\"" << Rows{{"a", "\""}};
        QTest::newRow("CR and CRLF") << "a\rb\r\nc" << Rows{{"a"}, {"b"}, {"c"}};
    }

    void parse()
    {
        QFETCH(QString, text);
        QTEST(csv::parse(text, CsvDialect()), "rows");
    }

    void parseDialectVariants()
    {
        CsvDialect noQuote;
        noQuote.quote = QChar();
        QCOMPARE(csv::parse("\"a\",b", noQuote), (Rows{{"\"a\"", "b"}}));

        CsvDialect term;
        term.lineTerminator = "||";
        term.delimiter = u';';
        QCOMPARE(csv::parse("a\nb;c||d;\"e||f\"||", term), (Rows{{"a\nb", "c"}, {"d", "e||f"}}));
    }

    void looksNumeric_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("numeric");
        QTest::newRow("int") << " 42 " << true;
        QTest::newRow("exp") << "-1.5e3" << true;
        QTest::newRow("comma") << "1,5" << false;
        QTest::newRow("blank") << "  " << false;
        QTest::newRow("text") << "12a" << false;
    }

    void looksNumeric()
    {
        QFETCH(QString, cell);
        QTEST(csv::looksNumeric(cell), "numeric");
    }

    void formatField_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<bool>("guard");
        QTest::addColumn<bool>("quoteAll");
        QTest::addColumn<QString>("out");

        QTest::newRow("formula") << "=SUM(A1)" << true << false << "'=SUM(A1)";
        QTest::newRow("at") << "@x" << true << false << "'@x";
        QTest::newRow("negative") << "-5" << true << false << "-5";
        QTest::newRow("plus decimal comma") << "+1,5" << true << false << "\"+1,5\"";
        QTest::newRow("thousands") << "-1.000,25" << true << false << "\"-1.000,25\"";
        QTest::newRow("exponent") << "+2e10" << true << false << "+2e10";
        QTest::newRow("minus text") << "-x" << true << false << "'-x";
        QTest::newRow("number then break") << "-5\n" << true << false << "\"'-5\n\"";
        QTest::newRow("tab start") << "\tx" << true << false << "'\tx";
        QTest::newRow("formula with comma") << "=a,b" << true << false << "\"'=a,b\"";
        QTest::newRow("guard off") << "=1+1" << false << false << "=1+1";
        QTest::newRow("quote all empty") << "" << false << true << "\"\"";
        QTest::newRow("inner quote") << "a\"b" << false << false << "\"a\"\"b\"";
        QTest::newRow("spaces alone") << "  a  " << false << false << "  a  ";
        QTest::newRow("CR") << "a\rb" << false << false << "\"a\rb\"";
    }

    void formatField()
    {
        QFETCH(QString, cell);
        QFETCH(bool, guard);
        QFETCH(bool, quoteAll);
        CsvWriteOptions o;
        o.formulaGuard = guard;
        o.quoteAll = quoteAll;
        QTEST(csv::formatField(cell, o), "out");
    }

    void formatTable()
    {
        CsvWriteOptions o;
        QCOMPARE(csv::formatTable({}, {{"a", "b"}, {"c"}}, o), QString("a,b\nc\n"));
        QCOMPARE(csv::formatTable({"h"}, {}, o), QString("h\n"));
        o.delimiter = u';';
        QCOMPARE(csv::formatRow({"1,5", "x;y"}, o), QString("1,5;\"x;y\""));
    }

    void roundTrip()
    {
        const Rows rows{{"plain", "with,comma", "with \"quote\""},
                        {"line\nbreak", "crlf\r\nbreak", ""},
                        {"=HYPERLINK(\"x\")", "-12", "\"starts quoted"}};
        CsvWriteOptions o;
        const QString text = csv::formatTable({}, rows, o);
        QCOMPARE(csv::parse(text, CsvDialect()), rows);

        // With the guard, formulas come back with the apostrophe and nothing else changes.
        o.formulaGuard = true;
        Rows guarded = rows;
        guarded[2][0].prepend(u'\'');
        QCOMPARE(csv::parse(csv::formatTable({}, rows, o), CsvDialect()), guarded);

        o.delimiter = u'\t';
        o.quoteAll = true;
        CsvDialect tab;
        tab.delimiter = u'\t';
        QCOMPARE(csv::parse(csv::formatTable({}, rows, o), tab), guarded);
    }

    void defaultDialect()
    {
        const QLocale saved;
        QLocale::setDefault(QLocale("pt_BR"));
        QCOMPARE(csv::defaultDialect().delimiter, QChar(u';'));
        QVERIFY(csv::defaultDialect().formulaGuard);
        QLocale::setDefault(QLocale("en_US"));
        QCOMPARE(csv::defaultDialect().delimiter, QChar(u','));
        QLocale::setDefault(saved);
    }

    void writeFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("out.csv");
        QString error;
        QVERIFY(csv::writeFile(path, "a;ç\n", true, &error));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(),
                 QByteArray("\xEF\xBB\xBF"
                            "a;\xC3\xA7\n"));
        f.close();

        const QString missing = dir.filePath("nope/out.csv");
        QVERIFY(!csv::writeFile(missing, "x", false, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!QFileInfo::exists(dir.filePath("nope")));

        // A target that cannot be replaced (a folder) leaves it as it was.
        QVERIFY(QDir(dir.path()).mkdir("folder.csv"));
        error.clear();
        QVERIFY(!csv::writeFile(dir.filePath("folder.csv"), "x", false, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(QFileInfo(dir.filePath("folder.csv")).isDir());
    }
};

QTEST_GUILESS_MAIN(TestCsv)
#include "tst_csv.moc"
