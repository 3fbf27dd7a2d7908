#include "window/tabs/asciipanel.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QTableWidget>
#include <QtTest>

class TestAsciiPanel : public QObject
{
    Q_OBJECT

    static QStringList shownRow(const AsciiPanel &panel, int row)
    {
        QStringList cells;
        for (int c = 0; c < 6; ++c)
            cells << panel.table()->item(row, c)->text();
        return cells;
    }

    static int visibleRows(const AsciiPanel &panel)
    {
        int n = 0;
        for (int r = 0; r < panel.table()->rowCount(); ++r)
            n += panel.table()->isRowHidden(r) ? 0 : 1;
        return n;
    }

private slots:
    void rows_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("cells");
        QTest::newRow("NUL") << 0 << QStringList{"0", "0x00", "NUL", "", "&#0;", "&#x00;"};
        QTest::newRow("LF") << 10 << QStringList{"10", "0x0A", "LF", "", "&#10;", "&#x0a;"};
        QTest::newRow("apos") << 39 << QStringList{"39", "0x27", "'", "&apos;", "&#39;", "&#x27;"};
        QTest::newRow("A") << 65 << QStringList{"65", "0x41", "A", "", "&#65;", "&#x41;"};
        QTest::newRow("DEL") << 127 << QStringList{"127", "0x7F", "DEL", "", "&#127;", "&#x7f;"};
        QTest::newRow("no name") << 150
                                 << QStringList{
                                        "150", "0x96", QString(QChar(150)), "", "&#150;", "&#x96;"};
        QTest::newRow("nbsp")
            << 160 << QStringList{"160", "0xA0", QString(QChar(160)), "&nbsp;", "&#160;", "&#xa0;"};
        QTest::newRow("yuml")
            << 255 << QStringList{"255", "0xFF", QString(QChar(255)), "&yuml;", "&#255;", "&#xff;"};
    }

    void rows()
    {
        QFETCH(int, code);
        QFETCH(QStringList, cells);
        AsciiPanel panel;
        QCOMPARE(panel.table()->rowCount(), 256);
        QCOMPARE(shownRow(panel, code), cells);
    }

    void controlCharactersAreGray()
    {
        AsciiPanel panel;
        QCOMPARE(panel.table()->item(0, 2)->foreground().color(), QColor(Qt::gray));
        QCOMPARE(panel.table()->item(127, 2)->foreground().color(), QColor(Qt::gray));
        QVERIFY(panel.table()->item(65, 2)->foreground().style() == Qt::NoBrush);
        QCOMPARE(AsciiPanel::entityName(38), QStringLiteral("amp"));
        QCOMPARE(AsciiPanel::entityName(215), QStringLiteral("times"));
        QCOMPARE(AsciiPanel::entityName(61), QString());
    }

    void doubleClickInserts()
    {
        AsciiPanel panel;
        QSignalSpy spy(&panel, &AsciiPanel::insertRequested);
        emit panel.table()->cellDoubleClicked(0, 2);  // a control code inserts nothing
        emit panel.table()->cellDoubleClicked(65, 3); // no entity name
        QCOMPARE(spy.count(), 0);
        emit panel.table()->cellDoubleClicked(0, 4);
        emit panel.table()->cellDoubleClicked(233, 2);
        emit panel.table()->cellDoubleClicked(233, 3);
        QCOMPARE(spy.count(), 3);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("&#0;"));
        QCOMPARE(spy.at(1).at(0).toString(), QStringLiteral("é"));
        QCOMPARE(spy.at(2).at(0).toString(), QStringLiteral("&eacute;"));
    }

    void filter()
    {
        AsciiPanel panel;
        panel.filterField()->setText(QStringLiteral("  AMP "));
        QVERIFY(!panel.table()->isRowHidden(38));
        QVERIFY(panel.table()->isRowHidden(65));
        panel.filterField()->setText(QStringLiteral("41"));
        for (int row : {41, 65, 141})
            QVERIFY(!panel.table()->isRowHidden(row));
        QVERIFY(panel.table()->isRowHidden(40));
        panel.filterField()->clear();
        QCOMPARE(visibleRows(panel), 256);
    }
};

QTEST_MAIN(TestAsciiPanel)
#include "tst_asciipanel.moc"
