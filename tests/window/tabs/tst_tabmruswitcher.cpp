#include "window/tabs/tabmruswitcher.h"
#include "window/tabs/tabswitcherpopup.h"
#include "window/tabs/tesseltabwidget.h"

#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

class TestTabMruSwitcher : public QObject
{
    Q_OBJECT

private slots:
    void switchesByLastUse();
    void backwardsAndEscape();
    void oneTabIsNotTaken();
    void unshownTabsComeLast();
};

namespace {

struct Fixture
{
    QWidget window;
    TesselTabWidget *tabs = nullptr;
    QLineEdit *focus = nullptr;
    TabMruSwitcher *switcher = nullptr;

    explicit Fixture(int count)
    {
        auto *layout = new QVBoxLayout(&window);
        tabs = new TesselTabWidget(&window);
        focus = new QLineEdit(&window);
        layout->addWidget(tabs);
        layout->addWidget(focus);
        for (int i = 0; i < count; ++i)
            tabs->addTab(new QLabel, QString(QChar(u'A' + i)));
        switcher = new TabMruSwitcher(&window, [this] { return static_cast<QTabWidget *>(tabs); });
        switcher->watch(tabs);
        window.resize(800, 600);
        window.show();
    }
    void press(Qt::Key key, Qt::KeyboardModifiers mods) { QTest::keyPress(focus, key, mods); }
    void releaseCtrl() { QTest::keyRelease(focus, Qt::Key_Control, Qt::NoModifier); }
};

} // namespace

void TestTabMruSwitcher::switchesByLastUse()
{
    Fixture f(3);
    f.tabs->setCurrentIndex(1); // B used
    f.tabs->setCurrentIndex(0); // A current, B before it
    f.press(Qt::Key_Tab, Qt::ControlModifier);
    QVERIFY(f.switcher->popup()->isVisible());
    QCOMPARE(f.switcher->popup()->currentRow(), 1);
    QCOMPARE(f.switcher->popup()->item(1)->text(), QString("B"));
    f.releaseCtrl();
    QVERIFY(!f.switcher->popup()->isVisible());
    QCOMPARE(f.tabs->currentIndex(), 1);
    f.press(Qt::Key_Tab, Qt::ControlModifier);
    f.releaseCtrl();
    QCOMPARE(f.tabs->currentIndex(), 0);

    // The list sits 40 px below the pane's top, 280 to 600 px wide.
    const QRect geometry = f.switcher->popup()->geometry();
    QVERIFY(geometry.width() >= 280 && geometry.width() <= 600);
    QCOMPARE(geometry.top(), f.tabs->mapTo(&f.window, QPoint()).y() + 40);
}

void TestTabMruSwitcher::backwardsAndEscape()
{
    Fixture f(3);
    f.tabs->setCurrentIndex(2);
    f.tabs->setCurrentIndex(1);
    f.tabs->setCurrentIndex(0);
    f.press(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(f.switcher->popup()->currentRow(), 2);
    f.press(Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(f.switcher->popup()->currentRow(), 0);
    f.press(Qt::Key_Escape, Qt::ControlModifier);
    QVERIFY(!f.switcher->popup()->isVisible());
    f.releaseCtrl();
    QCOMPARE(f.tabs->currentIndex(), 0);

    // A page closed while the list is open is skipped on commit.
    f.press(Qt::Key_Tab, Qt::ControlModifier);
    delete f.tabs->widget(1);
    f.releaseCtrl();
    QCOMPARE(f.tabs->currentIndex(), 0);
}

void TestTabMruSwitcher::oneTabIsNotTaken()
{
    Fixture f(1);
    QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_Tab, Qt::ControlModifier);
    QApplication::sendEvent(f.focus, &override);
    QVERIFY(!override.isAccepted());
    f.press(Qt::Key_Tab, Qt::ControlModifier);
    QVERIFY(!f.switcher->popup());
}

void TestTabMruSwitcher::unshownTabsComeLast()
{
    Fixture f(4);
    f.tabs->setCurrentIndex(2);
    f.tabs->setCurrentIndex(0);
    const QList<QWidget *> order = f.switcher->order(f.tabs);
    QCOMPARE(order,
             (QList<QWidget *>{
                 f.tabs->widget(0), f.tabs->widget(2), f.tabs->widget(1), f.tabs->widget(3)}));
}

QTEST_MAIN(TestTabMruSwitcher)
#include "tst_tabmruswitcher.moc"
