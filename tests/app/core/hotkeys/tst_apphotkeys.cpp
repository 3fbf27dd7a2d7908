#include "app/core/hotkeys/apphotkeys.h"
#include "platform/globalhotkeys.h"
#include "support/xvfbdisplay.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// Sends a key combination to the display as a user's key press would.
bool press(const QString &keys)
{
    return QProcess::execute(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}) == 0;
}

// Another program on the same display that holds Ctrl+Alt+letter.
class OtherClient
{
public:
    OtherClient() { m_c = xcb_connect(nullptr, nullptr); }
    ~OtherClient() { xcb_disconnect(m_c); }

    bool grab(char lower)
    {
        const xcb_setup_t *setup = xcb_get_setup(m_c);
        xcb_window_t root = xcb_setup_roots_iterator(setup).data->root;
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto *reply = xcb_get_keyboard_mapping_reply(
            m_c, xcb_get_keyboard_mapping(m_c, setup->min_keycode, count), nullptr);
        if (!reply)
            return false;
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(reply);
        xcb_keycode_t code = 0;
        for (int i = 0; i < count && !code; ++i) {
            if (syms[i * reply->keysyms_per_keycode] == xcb_keysym_t(lower))
                code = xcb_keycode_t(setup->min_keycode + i);
        }
        std::free(reply);
        xcb_generic_error_t *error = xcb_request_check(
            m_c,
            xcb_grab_key_checked(
                m_c, 0, root, 4 | 8, code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
        std::free(error);
        return code && !error;
    }

private:
    xcb_connection_t *m_c = nullptr;
};

} // namespace

class TestAppHotkeys : public QObject
{
    Q_OBJECT

public:
    explicit TestAppHotkeys(bool haveDisplay)
        : m_haveDisplay(haveDisplay)
    {}

private:
    bool m_haveDisplay = false;

private slots:
    void init()
    {
        if (!m_haveDisplay || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("needs Xvfb and xdotool");
    }

    // Letters without an action are not registered and leave the set.
    void onlyLettersWithActionsRegister()
    {
        AppHotkeys hotkeys;
        int captures = 0;
        hotkeys.registerAll({[&] { ++captures; },
                             nullptr,
                             nullptr,
                             nullptr,
                             [] {
                             }});
        QCOMPARE(hotkeys.id(0), 1);
        QCOMPARE(hotkeys.id(1), -1);
        QCOMPARE(hotkeys.id(2), -1);
        QCOMPARE(hotkeys.id(3), -1);
        QCOMPARE(hotkeys.id(4), 5);
        QVERIFY(globalhotkeys::isRegistered(QLatin1Char('N')));
        QVERIFY(globalhotkeys::isRegistered(QLatin1Char('P')));
        QVERIFY(!globalhotkeys::isRegistered(QLatin1Char('S')));
        QVERIFY(!globalhotkeys::isRegistered(QLatin1Char('R')));
        hotkeys.unregisterAll();
    }

    // A key press anywhere runs the action; Shift makes another shortcut; a released grab
    // no longer reaches the program.
    void pressRunsTheAction()
    {
        AppHotkeys hotkeys;
        int captures = 0;
        int screenshots = 0;
        hotkeys.registerAll({[&] { ++captures; },
                             nullptr,
                             nullptr,
                             nullptr,
                             [&] {
                                 ++screenshots;
                             }});
        QVERIFY(press(QStringLiteral("ctrl+alt+n")));
        QTRY_COMPARE(captures, 1);
        QVERIFY(press(QStringLiteral("ctrl+alt+p")));
        QTRY_COMPARE(screenshots, 1);
        QVERIFY(press(QStringLiteral("ctrl+alt+shift+n")));
        QTest::qWait(300);
        QCOMPARE(captures, 1);
        hotkeys.unregisterAll();
        QVERIFY(press(QStringLiteral("ctrl+alt+n")));
        QTest::qWait(300);
        QCOMPARE(captures, 1);
    }

    // A combination that another program holds fails alone; its letter leaves the set.
    void heldByAnotherProgram()
    {
        OtherClient other;
        QVERIFY(other.grab('h'));
        AppHotkeys hotkeys;
        int toggles = 0;
        int notes = 0;
        hotkeys.registerAll({nullptr, [&] { ++notes; }, [&] { ++toggles; }, nullptr, nullptr});
        QCOMPARE(hotkeys.id(1), 2);
        QCOMPARE(hotkeys.id(2), -1);
        QVERIFY(globalhotkeys::isRegistered(QLatin1Char('S')));
        QVERIFY(!globalhotkeys::isRegistered(QLatin1Char('H')));
        QVERIFY(press(QStringLiteral("ctrl+alt+s")));
        QTRY_COMPARE(notes, 1);
        hotkeys.unregisterAll();
    }
};

int main(int argc, char **argv)
{
    XvfbDisplay display;
    const bool haveDisplay = display.start();
    if (haveDisplay)
        display.use();
    QApplication app(argc, argv);
    TestAppHotkeys test(haveDisplay);
    return QTest::qExec(&test, argc, argv);
}

#include "tst_apphotkeys.moc"
