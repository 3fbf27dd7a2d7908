#include "app/config/appconfig.h"
#include "app/core/appcore.h"
#include "app/core/hotkeys/apphotkeys.h"
#include "app/core/notices/appnotifier.h"
#include "app/core/tray/traycontroller.h"
#include "app/store/store.h"
#include "capture/clipboard/clipboardhistory.h"
#include "capture/quickcapture/quickcapturepopup.h"
#include "capture/stickynotes/stickynotes.h"
#include "capture/stickynotes/stickynotesmanager.h"
#include "capture/stickynotes/stickynotewidget.h"
#include "support/realwindowprofile.h"
#include "support/xvfbdisplay.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

bool press(const QString &keys)
{
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}) == 0;
}

} // namespace

// The capture tools on a real X11 display: the global hotkeys of the sticky notes and of quick
// capture, and the clipboard history over the X11 clipboard.
class TestAppCoreCaptureX11 : public QObject
{
    Q_OBJECT

public:
    explicit TestAppCoreCaptureX11(bool haveDisplay)
        : m_haveDisplay(haveDisplay)
    {}

private:
    bool m_haveDisplay = false;
    QTemporaryDir m_dir;
    QTemporaryDir m_runtime;

private slots:
    void initTestCase()
    {
        if (!m_haveDisplay || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("needs Xvfb and xdotool");
        QVERIFY(useTemporaryProfile(m_dir));
        ::chmod(QFile::encodeName(m_runtime.path()).constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        TrayController::setAvailabilityHook([] { return true; });
    }

    // Ctrl+Alt+S makes a note kept above other windows, Ctrl+Alt+H hides and shows them all,
    // and Ctrl+Alt+N opens quick capture, while another program has the focus.
    void hotkeys()
    {
        const QString root = m_dir.filePath(QStringLiteral("diario"));
        QDir().mkpath(root);
        AppConfig::instance().featureStickyNotes = true;
        AppConfig::instance().setDailyNotesRoot(root);
        AppCore core;
        core.notifier()->setBalloonHook([](const QString &, const QString &, int, int) {});
        QVERIFY(core.initTray());
        StickyNotesManager *notes = core.stickyNotes();
        QVERIFY(notes);
        QVERIFY(core.tray()->hotkeys()->isRegistered(QLatin1Char('S')));
        QVERIFY(core.tray()->hotkeys()->isRegistered(QLatin1Char('H')));

        QVERIFY(press(QStringLiteral("ctrl+alt+s")));
        QTRY_COMPARE(notes->widgets().size(), 1);
        StickyNoteWidget *note = notes->widgets().first();
        QVERIFY(note->windowFlags() & Qt::WindowStaysOnTopHint);
        QTRY_VERIFY(note->isVisible());
        QVERIFY(press(QStringLiteral("ctrl+alt+h")));
        QTRY_VERIFY(!notes->visible());
        QVERIFY(note->isHidden());
        QVERIFY(press(QStringLiteral("ctrl+alt+h")));
        QTRY_VERIFY(notes->visible());

        QVERIFY(press(QStringLiteral("ctrl+alt+n")));
        QTRY_VERIFY(core.quickCapturePopup() && core.quickCapturePopup()->isVisible());
        QVERIFY(core.quickCapturePopup()->windowFlags() & Qt::WindowStaysOnTopHint);
        core.quickCapturePopup()->hide();
        core.tray()->hotkeys()->unregisterAll();
        notes->flush();
    }

    // Copies through the X11 clipboard are recorded, except one a password manager marked.
    void clipboard()
    {
        ClipboardHistory &history = ClipboardHistory::instance();
        QGuiApplication::clipboard()->setText(QStringLiteral("visível"));
        QTRY_COMPARE(history.entries().value(0), QStringLiteral("visível"));
        auto *data = new QMimeData;
        data->setText(QStringLiteral("senha-secreta"));
        data->setData(QStringLiteral("x-kde-passwordManagerHint"), "secret");
        QGuiApplication::clipboard()->setMimeData(data);
        QTest::qWait(300);
        QVERIFY(!history.entries().contains(QStringLiteral("senha-secreta")));
        QGuiApplication::clipboard()->setText(QStringLiteral("depois"));
        QTRY_COMPARE(history.entries().value(0), QStringLiteral("depois"));
    }
};

int main(int argc, char **argv)
{
    XvfbDisplay display;
    const bool haveDisplay = display.start();
    if (haveDisplay)
        display.use();
    QApplication app(argc, argv);
    TestAppCoreCaptureX11 test(haveDisplay);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_appcorecapturex11.moc"
