#include "app/text/csvtable.h"

#include <QtTest>

using Rows = QList<QStringList>;

// The table read in place must give exactly the cells of csv::parse.
class TestCsvTable : public QObject
{
    Q_OBJECT

private slots:
    void sameCellsAsParse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("delimiter");
        QTest::addColumn<QString>("quote");
        QTest::addColumn<QString>("terminator");

        const QString comma = QStringLiteral(",");
        const QString dq = QStringLiteral("\"");
        QTest::newRow("empty") << "" << comma << dq << "";
        QTest::newRow("blank lines") << "a\n\nb\n" << comma << dq << "";
        QTest::newRow("two quotes only") << "\"\"" << comma << dq << "";
        QTest::newRow("two quotes after a row") << "a\n\"\"" << comma << dq << "";
        QTest::newRow("doubled and trailing text")
            << "\"say \"\"hi\"\"\"x,\"ab\"cd,e\r\n\"l1\r\nl2\",ção" << comma << dq << "";
        QTest::newRow("unterminated") << "x,y\n1,\"open\nz,w" << comma << dq << "";
        QTest::newRow("lone quote at end") << "a,\"" << comma << dq << "";
        QTest::newRow("quote mid field") << "ab\"c,  \"d" << comma << dq << "";
        QTest::newRow("CR only") << "a\rb\r\nc\r" << comma << dq << "";
        QTest::newRow("no quoting") << "\"a\",b" << comma << ""
                                    << "";
        QTest::newRow("own terminator") << "a\nb;c||d;\"e||f\"||g|"
                                        << ";" << dq << "||";
        QTest::newRow("wide delimiter and quote")
            << "«a§b»§c§d\n«x»»y»§é" << QStringLiteral("§") << QStringLiteral("«") << "";
        QTest::newRow("wide quote closed by itself")
            << "«a««b«§c\n"
            << QStringLiteral("§") << QStringLiteral("«") << "";
        QTest::newRow("ragged rows") << "a,b,c\n1\n,,\n" << comma << dq << "";
    }

    void sameCellsAsParse()
    {
        QFETCH(QString, text);
        QFETCH(QString, delimiter);
        QFETCH(QString, quote);
        QFETCH(QString, terminator);
        CsvDialect dialect;
        dialect.delimiter = delimiter.at(0);
        dialect.quote = quote.isEmpty() ? QChar() : quote.at(0);
        dialect.lineTerminator = terminator;

        const Rows expected = csv::parse(text, dialect);
        const CsvTable table = CsvTable::fromUtf8(text.toUtf8(), dialect);
        QCOMPARE(table.toList(), expected);
        QCOMPARE(table.rowCount(), expected.size());
        for (qsizetype r = 0; r < expected.size(); ++r) {
            QCOMPARE(table.columnCount(r), expected[r].size());
            QCOMPARE(table.cell(r, expected[r].size()), QString());
        }
        QCOMPARE(table.cell(-1, 0), QString());
        QCOMPARE(table.cell(expected.size(), 0), QString());
    }

    // Many rows cross the index's block boundaries.
    void largeTable()
    {
        QByteArray text;
        Rows expected;
        for (int i = 0; i < 30000; ++i) {
            const QString a = QString::number(i);
            const QString b = QStringLiteral("x\"%1\",y").arg(i);
            text += a.toUtf8() + ",\"x\"\"" + a.toUtf8() + "\"\",y\",z\n";
            expected.append({a, b, QStringLiteral("z")});
        }
        const CsvTable table = CsvTable::fromUtf8(text, CsvDialect());
        QCOMPARE(table.rowCount(), expected.size());
        for (qsizetype r : {qsizetype(0), qsizetype(21845), qsizetype(21846), qsizetype(29999)})
            QCOMPARE(table.row(r), expected[r]);
        QCOMPARE(table.toList(), expected);
    }
};

QTEST_GUILESS_MAIN(TestCsvTable)
#include "tst_csvtable.moc"
