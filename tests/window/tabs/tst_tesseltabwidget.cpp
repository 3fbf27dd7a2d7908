#include "window/viewapi/ifiletab.h"
#include "window/tabs/lazytab.h"
#include "window/icons/tabicons.h"
#include "window/tabs/tesseltabbar.h"
#include "window/tabs/tesseltabwidget.h"

#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

class TestTesselTabWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void flagsSurviveEachOther();
    void pinnedIconAndNamedIcon();
    void tabPathAndTooltip();
    void attentionBlinkEndsVisible();
    void closeButtonsOnlyOnCurrentTab();
    void widthLimits();
    void emptyWidgetCoversEmptyPane();
    void dropOnOwnBarReportsIndices();
    void lazyTabKeepsItsState();
};

void TestTesselTabWidget::initTestCase()
{
    tabicons::setLookups(
        [](const QString &name) {
            QPixmap pixmap(16, 16);
            pixmap.fill(name == QLatin1String("pin") ? Qt::red : Qt::blue);
            QIcon icon(pixmap);
            icon.addFile(QString(), {}, QIcon::Normal, QIcon::Off);
            return icon;
        },
        [](const QString &) { return QIcon(); });
}

void TestTesselTabWidget::flagsSurviveEachOther()
{
    TesselTabWidget widget;
    widget.addTab(new QLabel, "a");
    widget.addTab(new QLabel, "b");
    TesselTabBar *bar = TesselTabWidget::barOf(&widget);
    QVERIFY(bar);
    bar->setPreview(1, true);
    bar->setTabColor(1, QColor("#ff0000"));
    bar->setPinned(1, true);
    QVERIFY(bar->isPreview(1));
    QCOMPARE(bar->tabColor(1), QColor("#ff0000"));
    QVERIFY(bar->isPinned(1));
    QCOMPARE(bar->previewIndex(), 1);
    QVERIFY(!bar->isPinned(0));
    QVERIFY(!bar->tabColor(0).isValid());
    // Out of range reads are false and writes change nothing.
    QVERIFY(!bar->isPinned(7));
    bar->setPinned(7, true);
    QCOMPARE(bar->count(), 2);
    QTabWidget plain;
    QCOMPARE(TesselTabWidget::barOf(&plain), nullptr);
}

void TestTesselTabWidget::pinnedIconAndNamedIcon()
{
    TesselTabWidget widget;
    auto *page = new QLabel;
    page->setProperty("zuTabIconName", "chat");
    widget.addTab(page, "chat");
    TesselTabBar *bar = TesselTabWidget::barOf(&widget);
    auto colour = [&] {
        return widget.tabIcon(0).pixmap(16, 16).toImage().pixelColor(8, 8);
    };
    QCOMPARE(colour(), QColor(Qt::blue));
    bar->setPinned(0, true);
    QCOMPARE(colour(), QColor(Qt::red));
    bar->setPinned(0, false);
    QCOMPARE(colour(), QColor(Qt::blue));
}

void TestTesselTabWidget::tabPathAndTooltip()
{
    TesselTabWidget widget;
    QWidget *page = new QLabel;
    widget.addTab(page, "x");
    widget.setTabPath(0, "/tmp/a/b.md");
    QCOMPARE(widget.tabPath(0), QString("/tmp/a/b.md"));
    QCOMPARE(page->property("zuTabPath").toString(), QString("/tmp/a/b.md"));
    QCOMPARE(widget.tabToolTip(0), QDir::toNativeSeparators("/tmp/a/b.md"));
    widget.setTabPath(0, "orvelle://graph", "Grafo");
    QCOMPARE(widget.tabToolTip(0), QString("Grafo"));
    QCOMPARE(widget.tabPath(3), QString());
}

void TestTesselTabWidget::attentionBlinkEndsVisible()
{
    TesselTabWidget widget;
    widget.addTab(new QLabel, "t");
    TesselTabBar *bar = TesselTabWidget::barOf(&widget);
    bar->setAttention(0, true);
    QVERIFY(bar->hasAttention(0));
    QVERIFY(!bar->blinkVisible());
    auto *timer = bar->findChild<QTimer *>();
    QVERIFY(timer && timer->isActive());
    // The run of six ticks ends with the underline shown.
    QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), 10000);
    QVERIFY(bar->blinkVisible());
    QVERIFY(bar->labelFont(0).bold());
}

void TestTesselTabWidget::closeButtonsOnlyOnCurrentTab()
{
    TesselTabWidget widget;
    widget.setTabsClosable(true);
    widget.addTab(new QLabel, "a");
    widget.addTab(new QLabel, "b");
    widget.setCurrentIndex(1);
    TesselTabBar *bar = TesselTabWidget::barOf(&widget);
    auto button = [&](int i) {
        return qobject_cast<QToolButton *>(bar->tabButton(i, QTabBar::RightSide));
    };
    QVERIFY(button(0) && button(1));
    QVERIFY(!button(0)->isEnabled());
    QVERIFY(button(1)->isEnabled());
    QCOMPARE(button(1)->objectName(), QString("tabCloseButton"));
    QSignalSpy close(bar, &QTabBar::tabCloseRequested);
    button(1)->click();
    QCOMPARE(close.count(), 1);
    QCOMPARE(close.at(0).at(0).toInt(), 1);
}

void TestTesselTabWidget::widthLimits()
{
    TesselTabWidget widget;
    widget.addTab(new QLabel, QString(200, u'x'));
    widget.addTab(new QLabel, "b");
    widget.resize(200, 100);
    widget.show();
    QTabBar *bar = TesselTabWidget::barOf(&widget);
    QVERIFY(bar->tabRect(0).width() <= 240);
    QVERIFY(bar->tabRect(0).width() >= 110);
    widget.setCurrentIndex(1);
    // The bar can shrink to its current tab alone.
    QVERIFY(bar->minimumSizeHint().width() <= 240);
    QVERIFY(bar->minimumSizeHint().width() < bar->tabRect(0).width() + bar->tabRect(1).width());
}

void TestTesselTabWidget::emptyWidgetCoversEmptyPane()
{
    TesselTabWidget widget;
    auto *hint = new QLabel("empty");
    widget.setEmptyWidget(hint);
    widget.resize(300, 200);
    widget.show();
    QVERIFY(hint->isVisible());
    QCOMPARE(hint->geometry(), widget.rect());
    widget.addTab(new QLabel, "a");
    QVERIFY(!hint->isVisible());
    QSignalSpy removed(&widget, &TesselTabWidget::tabRemovedFromPane);
    delete widget.widget(0);
    QCOMPARE(removed.count(), 1);
    QVERIFY(hint->isVisible());
}

void TestTesselTabWidget::dropOnOwnBarReportsIndices()
{
    QWidget window;
    auto *widget = new TesselTabWidget(&window);
    widget->addTab(new QLabel, "a");
    widget->addTab(new QLabel, "b");
    window.resize(400, 200);
    widget->resize(400, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TesselTabBar *bar = TesselTabWidget::barOf(widget);
    QSignalSpy dropped(widget, &TesselTabWidget::tabDropped);

    QMimeData data;
    data.setData(TesselTabWidget::tabMimeType(), "1");
    QVERIFY(TesselTabWidget::isTabDrag(&data));
    TesselTabWidget::dragSource = widget;
    TesselTabWidget::dragIndex = 0;
    QVERIFY(TesselTabWidget::isDragFromSameWindow(bar));
    const QPoint past = bar->tabRect(1).center();
    QDragEnterEvent enter(past, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &enter);
    QVERIFY(enter.isAccepted());
    QDropEvent drop(past, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &drop);
    QCOMPARE(dropped.count(), 1);
    QCOMPARE(dropped.at(0).at(0).value<TesselTabWidget *>(), widget);
    QCOMPARE(dropped.at(0).at(1).toInt(), 0);
    QCOMPARE(dropped.at(0).at(2).toInt(), 1);

    // A drag from another window is refused.
    QWidget other;
    auto *foreign = new TesselTabWidget(&other);
    TesselTabWidget::dragSource = foreign;
    QDropEvent refused(past, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(bar, &refused);
    QCOMPARE(dropped.count(), 1);
    TesselTabWidget::dragSource.clear();
    TesselTabWidget::dragIndex = -1;
}

void TestTesselTabWidget::lazyTabKeepsItsState()
{
    LazyTab tab("/x/y/z.md");
    QCOMPARE(tab.title(), QString("z.md"));
    QVERIFY(!tab.isModified());
    QVERIFY(tab.fileTabViewState().isEmpty());
    tab.setViewState(QJsonObject{{"caret", 4}});
    tab.fileTabApplyViewState(QJsonObject{{"caret", 9}});
    QCOMPARE(tab.fileTabViewState().value("caret").toInt(), 4);
    QCOMPARE(filetab::pagePath(&tab), QString("/x/y/z.md"));
    LazyTab empty{QString()};
    QCOMPARE(filetab::pagePath(&empty), QString());
}

QTEST_MAIN(TestTesselTabWidget)
#include "tst_tesseltabwidget.moc"
