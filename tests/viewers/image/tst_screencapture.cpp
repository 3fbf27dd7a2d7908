#include "support/xvfbdisplay.h"
#include "viewers/image/screencapture.h"
#include "viewers/image/screencaptureoverlay.h"

#include <QApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

// The grab of every screen under a real X server, and the overlay that cuts a region out.
class TestScreenCapture : public QObject
{
    Q_OBJECT

    bool m_display = false;

    // A 200×100 desktop photographed at ratio 2, with a recognisable corner.
    static screencapture::Grab syntheticGrab()
    {
        QImage image(400, 200, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20; ++x)
                image.setPixel(x, y, qRgb(255, 0, 0));
        image.setDevicePixelRatio(2);
        return {image, QRect(0, 0, 200, 100), 2, QString()};
    }

public:
    explicit TestScreenCapture(bool display)
        : m_display(display)
    {}

private slots:
    // A window on the X screen shows up in the grab at its place.
    void grabSeesTheScreen()
    {
        if (!m_display)
            QSKIP("Xvfb is not available");
        QWidget marker;
        marker.setWindowFlags(Qt::FramelessWindowHint | Qt::X11BypassWindowManagerHint);
        marker.setAutoFillBackground(true);
        QPalette pal = marker.palette();
        pal.setColor(QPalette::Window, QColor(0, 200, 0));
        marker.setPalette(pal);
        marker.setGeometry(40, 30, 80, 60);
        marker.show();
        QVERIFY(QTest::qWaitForWindowExposed(&marker));

        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        screencapture::Grab grab;
        QTRY_VERIFY((grab = screencapture::grabScreens(),
                     !grab.image.isNull() && grab.image.pixelColor(60, 50) == QColor(0, 200, 0)));
        QCOMPARE(grab.geometry, screen);
        QCOMPARE(grab.devicePixelRatio, 1.0);
        QCOMPARE(grab.image.size(), screen.size());
        QVERIFY(grab.error.isEmpty());
    }

    // A drag of 100×50 logical pixels at ratio 2 yields a 200×100 picture of ratio 1.
    void dragCutsTheRegion()
    {
        auto *overlay = new ScreenCaptureOverlay(syntheticGrab());
        QPointer<ScreenCaptureOverlay> guard(overlay);
        QSignalSpy captured(overlay, &ScreenCaptureOverlay::captured);
        QSignalSpy cancelled(overlay, &ScreenCaptureOverlay::cancelled);
        overlay->start();
        QCOMPARE(overlay->geometry(), QRect(0, 0, 200, 100));
        // Too small: dropped, the overlay waits for a new drag.
        QTest::mousePress(overlay, Qt::LeftButton, {}, QPoint(50, 50));
        QTest::mouseMove(overlay, QPoint(52, 51));
        QTest::mouseRelease(overlay, Qt::LeftButton, {}, QPoint(52, 51));
        QVERIFY(overlay->selection().isNull());
        QCOMPARE(captured.size() + cancelled.size(), 0);

        // (A null point means the centre to QTest.)
        QTest::mousePress(overlay, Qt::LeftButton, {}, QPoint(1, 1));
        QTest::mouseMove(overlay, QPoint(100, 50));
        QCOMPARE(overlay->selection(), QRect(1, 1, 100, 50));
        QTest::mouseRelease(overlay, Qt::LeftButton, {}, QPoint(100, 50));
        QCOMPARE(captured.size(), 1);
        QCOMPARE(cancelled.size(), 0);
        const QImage image = captured.first().first().value<QImage>();
        QCOMPARE(image.size(), QSize(200, 100));
        QCOMPARE(image.devicePixelRatio(), 1.0);
        QCOMPARE(image.pixelColor(5, 5), QColor(255, 0, 0));
        QCOMPARE(image.pixelColor(100, 50), QColor(Qt::white));
        QTRY_VERIFY(!guard);
    }

    // Escape or another button cancels once and closes; an empty grab cancels at once.
    void cancelling_data()
    {
        QTest::addColumn<int>("how");
        QTest::newRow("escape") << 0;
        QTest::newRow("escape during a drag") << 1;
        QTest::newRow("right button") << 2;
        QTest::newRow("empty grab") << 3;
    }
    void cancelling()
    {
        QFETCH(int, how);
        auto *overlay
            = new ScreenCaptureOverlay(how == 3 ? screencapture::Grab() : syntheticGrab());
        QPointer<ScreenCaptureOverlay> guard(overlay);
        QSignalSpy captured(overlay, &ScreenCaptureOverlay::captured);
        QSignalSpy cancelled(overlay, &ScreenCaptureOverlay::cancelled);
        overlay->start();
        if (how == 1) {
            QTest::mousePress(overlay, Qt::LeftButton, {}, QPoint(10, 10));
            QTest::mouseMove(overlay, QPoint(60, 60));
        }
        if (how <= 1)
            QTest::keyClick(overlay, Qt::Key_Escape);
        if (how == 2)
            QTest::mousePress(overlay, Qt::RightButton, {}, QPoint(10, 10));
        QCOMPARE(cancelled.size(), 1);
        QCOMPARE(captured.size(), 0);
        QTRY_VERIFY(!guard);
    }
};

int main(int argc, char **argv)
{
    XvfbDisplay display;
    const bool haveDisplay = display.start();
    if (haveDisplay)
        display.use();
    QApplication app(argc, argv);
    TestScreenCapture test(haveDisplay);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screencapture.moc"
