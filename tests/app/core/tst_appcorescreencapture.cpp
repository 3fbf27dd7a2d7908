#include "app/core/appcore.h"
#include "support/mainwindows.h"
#include "support/realwindowprofile.h"
#include "support/xvfbdisplay.h"
#include "tasks/activitycenter.h"
#include "viewers/image/screencaptureoverlay.h"
#include "window/mainwindow.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QtTest>

// Pictures of the screen started by the application core under a real X server.
class TestAppCoreScreenCapture : public QObject
{
    Q_OBJECT

    bool m_display = false;
    QTemporaryDir m_dir;

    static ScreenCaptureOverlay *overlay()
    {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *o = qobject_cast<ScreenCaptureOverlay *>(w); o && o->isVisible())
                return o;
        }
        return nullptr;
    }

public:
    explicit TestAppCoreScreenCapture(bool display)
        : m_display(display)
    {}

private slots:
    void initTestCase()
    {
        if (!m_display)
            QSKIP("Xvfb is not available");
        QVERIFY(useTemporaryProfile(m_dir));
    }
    void cleanup() { deleteMainWindows(); }

    // The region capture shows the overlay over the whole screen; Escape leaves no tab, no
    // window and no notice.
    void regionCaptureCancelled()
    {
        AppCore core;
        const qsizetype before = ActivityCenter::instance()->messages().size();
        core.captureScreenRegion();
        QTRY_VERIFY(overlay());
        QPointer<ScreenCaptureOverlay> shown(overlay());
        QCOMPARE(shown->geometry(), QGuiApplication::primaryScreen()->geometry());
        QTest::keyClick(shown, Qt::Key_Escape);
        QTRY_VERIFY(!shown);
        QVERIFY(core.windows().isEmpty());
        QCOMPARE(ActivityCenter::instance()->messages().size(), before);
    }

    // A capture with no window open gets an explorer window; with one open it goes there.
    void captureFindsAWindow()
    {
        AppCore core;
        core.openCapture(QImage());
        QVERIFY(core.windows().isEmpty());
        core.captureFullScreen();
        QCOMPARE(core.windows().size(), 1);
        QVERIFY(core.windows().first()->isExplorer());
        QVERIFY(core.windows().first()->isVisible());
        core.captureFullScreen();
        QCOMPARE(core.windows().size(), 1);
    }
};

int main(int argc, char **argv)
{
    XvfbDisplay display;
    const bool haveDisplay = display.start();
    if (haveDisplay)
        display.use();
    QApplication app(argc, argv);
    TestAppCoreScreenCapture test(haveDisplay);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_appcorescreencapture.moc"
