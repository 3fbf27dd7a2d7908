#include "editors/code/delimited/csvtablemodel.h"

#include <QtTest>

class TestCsvTableModel : public QObject
{
    Q_OBJECT

    static CsvDialect dialect(bool header)
    {
        CsvDialect d;
        d.header = header;
        return d;
    }

private slots:
    void emptyAndHeaderOnly()
    {
        const CsvTableModel empty(QString(), dialect(true));
        QCOMPARE(empty.rowCount(), 0);
        QCOMPARE(empty.columnCount(), 0);

        const CsvTableModel header(QStringLiteral("a,b,c\n"), dialect(true));
        QCOMPARE(header.rowCount(), 0);
        QCOMPARE(header.columnCount(), 3);
        QCOMPARE(header.headerData(1, Qt::Horizontal).toString(), QStringLiteral("b"));
    }

    void cellsHeadersAndShortRows()
    {
        const CsvTableModel m(QStringLiteral("nome,valor\nana,1,extra,mais\n\"b, c\",2\nd\n"),
                              dialect(true));
        QCOMPARE(m.rowCount(), 3);
        QCOMPARE(m.columnCount(), 4);
        QCOMPARE(m.data(m.index(1, 0)).toString(), QStringLiteral("b, c"));
        QCOMPARE(m.data(m.index(0, 3), Qt::EditRole).toString(), QStringLiteral("mais"));
        // A short row has invalid cells past its end, still aligned by the column's type.
        QVERIFY(!m.data(m.index(2, 1)).isValid());
        QCOMPARE(m.data(m.index(2, 1), Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 Qt::AlignRight | Qt::AlignVCenter);
        // Columns past the header are named by position; rows are numbered from 1.
        QCOMPARE(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("nome"));
        QCOMPARE(m.headerData(3, Qt::Horizontal).toString(), QStringLiteral("4"));
        QCOMPARE(m.headerData(0, Qt::Vertical).toInt(), 1);
        QVERIFY(!m.headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
        QVERIFY(!m.data(m.index(0, 0), Qt::ToolTipRole).isValid());
        // Nothing below the top level.
        QCOMPARE(m.rowCount(m.index(0, 0)), 0);
        QCOMPARE(m.columnCount(m.index(0, 0)), 0);
    }

    void withoutHeaderTheFirstRowIsData()
    {
        const CsvTableModel m(QStringLiteral("a,b\nc,d\n"), dialect(false));
        QCOMPARE(m.rowCount(), 2);
        QCOMPARE(m.headerData(0, Qt::Horizontal).toString(), QStringLiteral("1"));
        QCOMPARE(m.data(m.index(0, 1)).toString(), QStringLiteral("b"));
    }

    void numericColumns_data()
    {
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("numeric");
        QTest::newRow("two of three non-empty") << "1\n2\nx\n\n" << true;
        QTest::newRow("one of three") << "1\nx\ny\n" << false;
        QTest::newRow("only empty") << "\n \n" << false;
        QTest::newRow("decimals and signs") << "-1.5\n 3 \n2e3\n" << true;
    }

    void numericColumns()
    {
        QFETCH(QString, column);
        QFETCH(bool, numeric);
        QString text = QStringLiteral("h,x\n");
        for (const QString &cell : column.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            text += QLatin1Char('"') + cell + QStringLiteral("\",t\n");
        const CsvTableModel m(text, dialect(true));
        QCOMPARE(m.isNumericColumn(0), numeric);
        QVERIFY(!m.isNumericColumn(1));
        QCOMPARE(m.data(m.index(0, 0), Qt::TextAlignmentRole).value<Qt::Alignment>(),
                 (numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    }
};

QTEST_GUILESS_MAIN(TestCsvTableModel)
#include "tst_csvtablemodel.moc"
