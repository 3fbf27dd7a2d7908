#include "editors/markdown/services/mdtable.h"

#include <QtTest>

class TestMdtable : public QObject
{
    Q_OBJECT

private slots:
    void splitCells_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("outer pipes") << "| a | b |" << QStringList{"a", "b"};
        QTest::newRow("escaped pipe stays") << R"(a \| b | c)" << QStringList{R"(a \| b)", "c"};
        QTest::newRow("trailing escaped pipe") << R"(| a | b \|)" << QStringList{"a", R"(b \|)"};
        QTest::newRow("double backslash separates") << R"(a \\| b)" << QStringList{R"(a \\)", "b"};
        QTest::newRow("empty line") << "" << QStringList{""};
        QTest::newRow("two pipes") << "||" << QStringList{""};
        QTest::newRow("empty middle cell") << "|a||b|" << QStringList{"a", "", "b"};
    }
    void splitCells()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, cells);
        QCOMPARE(mdtable::splitCells(line), cells);
    }

    void rowTests_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("alignment");
        QTest::addColumn<bool>("row");
        QTest::newRow("aligned markers") << "|:--|--:|" << true << true;
        QTest::newRow("no outer pipes") << "---|---" << true << true;
        QTest::newRow("no dash") << "| : |" << false << true;
        QTest::newRow("letter") << "|--a|" << false << true;
        QTest::newRow("tab inside") << "|--\t|" << false << true;
        QTest::newRow("inner pipe") << "a|b" << false << true;
        QTest::newRow("trailing pipe only") << "a|" << false << false;
        QTest::newRow("escaped only") << R"(a\|b)" << false << false;
        QTest::newRow("lone pipe") << "|" << false << true;
        QTest::newRow("blank") << "   " << false << false;
        QTest::newRow("plain dashes") << "---" << true << false;
    }
    void rowTests()
    {
        QFETCH(QString, line);
        QFETCH(bool, alignment);
        QFETCH(bool, row);
        QCOMPARE(mdtable::isAlignmentRow(line), alignment);
        QCOMPARE(mdtable::isTableRow(line), row);
    }

    void tableStart()
    {
        QVERIFY(mdtable::isTableStart("| a | b |", "|---|---|"));
        QVERIFY(!mdtable::isTableStart("| a | b |", "| c | d |"));
        QVERIFY(!mdtable::isTableStart("text", "---"));
    }

    void parseKeepsRowsAndAlignments()
    {
        const mdtable::Table t
            = mdtable::parse({"| a | b |", "|:--|:-:|", "| 1 | 2 | 3 |", "|---|---|"});
        QVERIFY(t.hasAlignmentRow);
        QCOMPARE(t.alignmentRow, 1);
        QCOMPARE(t.columnCount, 3);
        // A second alignment-looking line is an ordinary data row.
        QCOMPARE(t.rows.size(), 3);
        QCOMPARE(t.rows[2], QStringList({"---", "---"}));
        QCOMPARE(t.rows[1].size(), 3);
        QCOMPARE(t.alignments,
                 QList<mdtable::Alignment>(
                     {mdtable::AlignLeft, mdtable::AlignCenter, mdtable::AlignNone}));

        const mdtable::Table plain = mdtable::parse({"a|b", "c|d"});
        QVERIFY(!plain.hasAlignmentRow);
        QCOMPARE(plain.alignmentRow, -1);
        QCOMPARE(plain.alignments.size(), 2);
        QCOMPARE(mdtable::parse({}).columnCount, 0);

        // An alignment row wider than the data widens the table.
        QCOMPARE(mdtable::parse({"|a|", "|--|--:|"}).columnCount, 2);
        QCOMPARE(mdtable::parse({"|a|", "|--|--:|"}).alignments.last(), mdtable::AlignRight);
    }

    void padCell_data()
    {
        QTest::addColumn<int>("alignment");
        QTest::addColumn<QString>("padded");
        QTest::newRow("none") << 0 << "ab   ";
        QTest::newRow("left") << 1 << "ab   ";
        QTest::newRow("centre puts the odd space right") << 2 << " ab  ";
        QTest::newRow("right") << 3 << "   ab";
    }
    void padCell()
    {
        QFETCH(int, alignment);
        QFETCH(QString, padded);
        QCOMPARE(mdtable::padCell("ab", 5, mdtable::Alignment(alignment)), padded);
        QCOMPARE(mdtable::padCell("toolong", 3, mdtable::Alignment(alignment)), QString("toolong"));
    }

    void align_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("aligned");
        QTest::newRow("widths and markers")
            << QStringList{"|a|b|", "|-|:-:|", "|long text|x|"}
            << QStringList{"| a         |  b  |", "| --------- | :-: |", "| long text |  x  |"};
        QTest::newRow("narrow columns stay three wide")
            << QStringList{"|a|b|c|", "|:-|:-:|-:|"}
            << QStringList{"| a   |  b  |   c |", "| :-- | :-: | --: |"};
        QTest::newRow("short row gets empty cells")
            << QStringList{"|a|b|", "|---|---|", "|x|"}
            << QStringList{"| a   | b   |", "| --- | --- |", "| x   |     |"};
        QTest::newRow("long row widens the table")
            << QStringList{"|a|", "|---|", "|x|y|"}
            << QStringList{"| a   |     |", "| --- | --- |", "| x   | y   |"};
        QTest::newRow("no alignment row is added")
            << QStringList{"a|b", "cc|d"} << QStringList{"| a   | b   |", "| cc  | d   |"};
        QTest::newRow("nothing") << QStringList{} << QStringList{};
    }
    void align()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, aligned);
        QCOMPARE(mdtable::align(lines), aligned);
    }

    void emptyRow()
    {
        QCOMPARE(mdtable::emptyRow(3), QString("|   |   |   |"));
        QCOMPARE(mdtable::emptyRow(0), QString("|   |"));
    }

    void caretCells()
    {
        const QString line = "| a | b |";
        QCOMPARE(mdtable::columnAt(line, 5), 1);
        QCOMPARE(mdtable::columnAt(line, 0), 0);
        QCOMPARE(mdtable::columnAt(line, 2), 0);
        QCOMPARE(mdtable::columnAt(line, 100), 2);
        QCOMPARE(mdtable::columnAt(R"(| a \| b | c |)", 9), 0);

        QCOMPARE(mdtable::cellStart(line, 0), 2);
        QCOMPARE(mdtable::cellStart(line, 1), 6);
        QCOMPARE(mdtable::cellStart(line, 2), int(line.size()));
        QCOMPARE(mdtable::cellStart(line, 5), int(line.size()));
        QCOMPARE(mdtable::cellStart("|a|b|", 1), 3);
        QCOMPARE(mdtable::cellStart(R"(| a \| b | c |)", 1), 11);
    }

    void caretCellsWithoutLeadingPipe()
    {
        QCOMPARE(mdtable::cellStart("a | b", 0), 0);
        QCOMPARE(mdtable::cellStart(" a | b", 0), 1);
        QCOMPARE(mdtable::cellStart("a | b", 1), 4);
        QCOMPARE(mdtable::cellStart("a | b |", 2), 7);
        QCOMPARE(mdtable::cellStart("a | b", 3), 5);
        QCOMPARE(mdtable::cellStart("", 0), 0);
        // Without a leading pipe every "|" separates, escaped or not.
        QCOMPARE(mdtable::cellStart(R"(a \| b)", 1), 5);
    }

    void alignKeepsTheCaretCell()
    {
        // What the editor does: re-align, then put the caret at the start of the same cell.
        const QStringList lines{"|a|bb|", "|-|-|", "|ccc|d|"};
        const int column = mdtable::columnAt(lines[2], 5);
        QCOMPARE(column, 1);
        const QStringList aligned = mdtable::align(lines);
        const int start = mdtable::cellStart(aligned[2], column);
        QCOMPARE(aligned[2].mid(start, 1), QString("d"));
    }
};

QTEST_GUILESS_MAIN(TestMdtable)
#include "tst_mdtable.moc"
