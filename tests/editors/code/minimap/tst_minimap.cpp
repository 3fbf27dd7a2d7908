#include "editors/code/codeeditor.h"
#include "editors/code/codeeditorsettingssource.h"
#include "editors/code/minimap/minimap.h"
#include "editors/code/sci.h"

#include <QtTest>

namespace {

using Sci = QsciScintillaBase;

void setMinimap(bool on)
{
    CodeEditorSettings s;
    s.config.minimap = on;
    CodeEditorSettingsSource::instance().setSettings(s);
}

QString numberedLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("linha %1 = valor;").arg(i);
    return lines.join(QLatin1Char('\n'));
}

} // namespace

class TestMinimap : public QObject
{
    Q_OBJECT

private slots:
    void init() { setMinimap(true); }
    void cleanup() { setMinimap(false); }

    void showsForManyLinesAndGivesTheMarginBack()
    {
        CodeEditor e;
        e.resize(600, 500);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        e.setAllText(QStringLiteral("uma linha só"));
        Minimap *map = e.minimap();
        QVERIFY(map);
        QVERIFY(!map->isVisible());

        e.setAllText(numberedLines(50));
        QTRY_VERIFY(map->isVisible());
        QCOMPARE(map->width(), Minimap::Width);
        QCOMPARE(map->geometry().right(), e.viewport()->width() - 1);
        QCOMPARE(sci::send(&e, Sci::SCI_GETMARGINRIGHT), long(Minimap::Width));

        // Back to one line: hidden, and the text gets its margin of 1 again.
        e.setAllText(QStringLiteral("x"));
        QTRY_VERIFY(!map->isVisible());
        QCOMPARE(sci::send(&e, Sci::SCI_GETMARGINRIGHT), 1L);

        // Turning the setting off hides it.
        e.setAllText(numberedLines(50));
        QTRY_VERIFY(map->isVisible());
        setMinimap(false);
        QVERIFY(!map->isVisible());
    }

    void scale_data()
    {
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("perRow");
        QTest::addColumn<double>("height");
        QTest::newRow("10,000 lines") << 10000 << 20 << 1.0;
        QTest::newRow("100 lines") << 100 << 1 << 2.0;
    }

    void scale()
    {
        QFETCH(int, lines);
        QFETCH(int, perRow);
        QFETCH(double, height);
        CodeEditor e;
        e.resize(600, 700);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        e.setAllText(numberedLines(lines));
        Minimap *map = e.minimap();
        QTRY_VERIFY(map->isVisible());
        map->resize(Minimap::Width, 500);
        QCOMPARE(map->linesPerRow(), perRow);
        QCOMPARE(map->rowHeight(), height);
        map->grab();
        QVERIFY(!map->isDirty());
        e.setAllText(numberedLines(lines) + QStringLiteral("\nmais"));
        QVERIFY(map->isDirty());
    }

    void clickCentresTheLineUnderIt()
    {
        CodeEditor e;
        e.resize(600, 500);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        e.setAllText(numberedLines(2000));
        Minimap *map = e.minimap();
        QTRY_VERIFY(map->isVisible());
        const int y = map->height() / 2;
        QTest::mouseClick(map, Qt::LeftButton, Qt::NoModifier, QPoint(50, y));
        const long line = long(y / map->rowHeight()) * map->linesPerRow();
        const long onScreen = sci::send(&e, Sci::SCI_LINESONSCREEN);
        QCOMPARE(sci::send(&e, Sci::SCI_GETFIRSTVISIBLELINE), line - onScreen / 2);

        // The wheel scrolls three lines a step.
        const long first = sci::send(&e, Sci::SCI_GETFIRSTVISIBLELINE);
        QWheelEvent wheel(QPointF(50, 50),
                          map->mapToGlobal(QPointF(50, 50)),
                          QPoint(),
                          QPoint(0, -120),
                          Qt::NoButton,
                          Qt::NoModifier,
                          Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(map, &wheel);
        QCOMPARE(sci::send(&e, Sci::SCI_GETFIRSTVISIBLELINE), first + 3);
    }
};

QTEST_MAIN(TestMinimap)
#include "tst_minimap.moc"
