#include "app/themes/busybar.h"
#include "app/themes/uicolors.h"

#include <QApplication>
#include <QProgressBar>
#include <QtTest>

class TestBusyBar : public QObject
{
    Q_OBJECT

    static QPalette withWindow(const QColor &window)
    {
        QPalette palette;
        palette.setColor(QPalette::Window, window);
        return palette;
    }

private slots:
    void stripIsIdleAndInvisibleAtFirst()
    {
        QWidget parent;
        QProgressBar *bar = busybar::make(&parent);
        QCOMPARE(bar->parentWidget(), &parent);
        QVERIFY(bar->objectName().isEmpty());
        QVERIFY(!bar->isTextVisible());
        QCOMPARE(bar->minimumHeight(), 4);
        QCOMPARE(bar->maximumHeight(), 4);
        QCOMPARE(bar->minimum(), 0);
        QCOMPARE(bar->maximum(), 1);
        QVERIFY(bar->styleSheet().contains(QStringLiteral("chunk{background:transparent;")));
    }

    void busyUsesTheGivenColourOrTheLinkColour()
    {
        QWidget parent;
        QProgressBar *bar = busybar::make(&parent);
        QPalette palette = bar->palette();
        palette.setColor(QPalette::Link, QColor(0x12, 0x34, 0x56));
        bar->setPalette(palette);
        busybar::setBusy(bar, true);
        QCOMPARE(bar->maximum(), 0);
        QCOMPARE(bar->styleSheet(),
                 QStringLiteral("QProgressBar{background:transparent;border:none;}"
                                "QProgressBar::chunk{background:#123456;border-radius:2px;}"));
        busybar::setBusy(bar, true, QColor(0xAB, 0xCD, 0xEF));
        QVERIFY(bar->styleSheet().contains(QStringLiteral("background:#abcdef;")));

        // Idle keeps the value; the strip is transparent whatever it is.
        bar->setRange(0, 1);
        bar->setValue(1);
        busybar::setBusy(bar, false);
        QCOMPARE(bar->value(), 1);
        QVERIFY(bar->styleSheet().contains(QStringLiteral("chunk{background:transparent;")));

        busybar::setBusy(nullptr, true); // ignored
    }

    void coloursFollowTheWindowLightness_data()
    {
        QTest::addColumn<QColor>("window");
        QTest::addColumn<QColor>("danger");
        QTest::addColumn<QColor>("success");
        QTest::addColumn<QColor>("warning");
        QTest::newRow("lightness 128 is light") << QColor::fromHsl(0, 0, 128) << QColor(198, 40, 40)
                                                << QColor(46, 125, 50) << QColor(160, 96, 0);
        QTest::newRow("lightness 127 is dark")
            << QColor::fromHsl(0, 0, 127) << QColor(229, 115, 115) << QColor(129, 199, 132)
            << QColor(255, 213, 79);
        QTest::newRow("white") << QColor(Qt::white) << QColor(0xC6, 0x28, 0x28)
                               << QColor(0x2E, 0x7D, 0x32) << QColor(0xA0, 0x60, 0x00);
    }

    void coloursFollowTheWindowLightness()
    {
        QFETCH(QColor, window);
        QFETCH(QColor, danger);
        QFETCH(QColor, success);
        QFETCH(QColor, warning);
        const QPalette palette = withWindow(window);
        QCOMPARE(uicolors::danger(palette), danger);
        QCOMPARE(uicolors::success(palette), success);
        QCOMPARE(uicolors::warning(palette), warning);
        QCOMPARE(uicolors::danger(palette).alpha(), 255);
    }
};

QTEST_MAIN(TestBusyBar)
#include "tst_busybar.moc"
