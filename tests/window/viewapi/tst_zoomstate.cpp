#include "window/viewapi/izoomable.h"
#include "window/viewapi/zoomstate.h"
#include "window/tabs/editortab.h"

#include <QJsonObject>
#include <QtTest>

namespace {

class FakeZoom : public IZoomable
{
public:
    bool zoomable = true;
    int percent = 100;
    int fit = 0;
    int setCalls = 0;

    bool canZoom() const override { return zoomable; }
    ZoomRange zoomRange() const override { return {true, true, 10, 1000}; }
    int zoomPercent() const override { return percent; }
    void setZoomPercent(int value) override
    {
        ++setCalls;
        percent = value;
        fit = 0;
    }
    void zoomIn() override {}
    void zoomOut() override {}
    int fitMode() const override { return fit; }
    void setFitMode(int mode) override
    {
        if (mode)
            fit = mode;
    }
    QMetaObject::Connection connectZoomChanged(QObject *, std::function<void()>) override
    {
        return {};
    }
};

} // namespace

class TestZoomState : public QObject
{
    Q_OBJECT

private slots:
    void restore_data();
    void restore();
    void saveWritesOnlyWhatDiffers();
    void disabledZoomIsLeftAlone();
};

void TestZoomState::restore_data()
{
    QTest::addColumn<QJsonObject>("state");
    QTest::addColumn<int>("fit");
    QTest::addColumn<int>("percent");

    QTest::newRow("fit width wins over zoom")
        << QJsonObject{{"zoomFit", "width"}, {"zoom", 2}} << 1 << 140;
    QTest::newRow("fit window") << QJsonObject{{"zoomFit", "window"}} << 2 << 140;
    QTest::newRow("unknown fit falls through")
        << QJsonObject{{"zoomFit", "page"}, {"zoom", 1.5}} << 0 << 150;
    QTest::newRow("rounds half away from zero") << QJsonObject{{"zoom", 0.996}} << 0 << 100;
    QTest::newRow("truncates below half") << QJsonObject{{"zoom", 1.234}} << 0 << 123;
    QTest::newRow("zero keeps zoom") << QJsonObject{{"zoom", 0}} << 0 << 140;
    QTest::newRow("negative keeps zoom") << QJsonObject{{"zoom", -2}} << 0 << 140;
    QTest::newRow("string keeps zoom") << QJsonObject{{"zoom", "2"}} << 0 << 140;
    QTest::newRow("missing keeps zoom") << QJsonObject{} << 0 << 140;
}

void TestZoomState::restore()
{
    QFETCH(QJsonObject, state);
    QFETCH(int, fit);
    QFETCH(int, percent);
    FakeZoom zoom;
    zoom.percent = 140;
    zoomstate::restore(&zoom, state);
    QCOMPARE(zoom.fit, fit);
    QCOMPARE(zoom.percent, percent);
}

void TestZoomState::saveWritesOnlyWhatDiffers()
{
    FakeZoom zoom;
    QJsonObject state;
    zoomstate::save(&zoom, state);
    QVERIFY(state.isEmpty());

    zoom.percent = 150;
    zoomstate::save(&zoom, state);
    QCOMPARE(state.value("zoom").toDouble(), 1.5);

    zoom.fit = 2;
    QJsonObject fitted;
    zoomstate::save(&zoom, fitted);
    QCOMPARE(fitted, (QJsonObject{{"zoomFit", "window"}}));

    // A state saved at 100 % does not reset a zoom the page already has.
    FakeZoom other;
    other.percent = 180;
    zoomstate::restore(&other, QJsonObject{});
    QCOMPARE(other.setCalls, 0);
}

void TestZoomState::disabledZoomIsLeftAlone()
{
    FakeZoom zoom;
    zoom.zoomable = false;
    zoom.percent = 150;
    QJsonObject state;
    zoomstate::save(&zoom, state);
    QVERIFY(state.isEmpty());
    zoomstate::restore(&zoom, QJsonObject{{"zoom", 2}});
    QCOMPARE(zoom.percent, 150);
    QCOMPARE(EditorTab::zoomableOf(nullptr), nullptr);
}

QTEST_GUILESS_MAIN(TestZoomState)
#include "tst_zoomstate.moc"
