#include "platform/globalhotkeys.h"

#include <QGuiApplication>
#include <QHash>
#include <QList>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace globalhotkeys {

namespace {

QString &letters()
{
    static QString text;
    return text;
}

// X11 modifier bits of the core protocol.
constexpr quint16 kShift = 1;
constexpr quint16 kLock = 2;
constexpr quint16 kControl = 4;
constexpr quint16 kAlt = 8;                   // Mod1
constexpr quint16 kNumLock = 16;              // Mod2 on the usual keymaps
constexpr quint16 kOtherMods = 32 | 64 | 128; // Mod3 to Mod5, the Windows key among them
constexpr quint16 kWanted = kControl | kAlt;
// Caps Lock and Num Lock must not stop the shortcut, so every combination of them is grabbed.
constexpr quint16 kLockVariants[] = {0, kLock, kNumLock, kLock | kNumLock};

struct Grab
{
    xcb_keycode_t keycode = 0;
    QList<xcb_window_t> roots;
};

QHash<int, Grab> &grabs()
{
    static QHash<int, Grab> table;
    return table;
}

xcb_connection_t *connection()
{
    auto *app = qGuiApp;
    if (!app)
        return nullptr;
    auto *x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

QList<xcb_window_t> rootWindows(xcb_connection_t *c)
{
    QList<xcb_window_t> roots;
    for (xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(c)); it.rem;
         xcb_screen_next(&it))
        roots << it.data->root;
    return roots;
}

// The keycode that carries the Latin letter without modifiers (or with Shift), 0 for none.
xcb_keycode_t keycodeOf(xcb_connection_t *c, QChar letter)
{
    const xcb_setup_t *setup = xcb_get_setup(c);
    const xcb_keycode_t first = setup->min_keycode;
    const int count = int(setup->max_keycode) - int(first) + 1;
    if (count <= 0)
        return 0;
    std::unique_ptr<xcb_get_keyboard_mapping_reply_t, decltype(&std::free)> reply(
        xcb_get_keyboard_mapping_reply(
            c, xcb_get_keyboard_mapping(c, first, quint8(count)), nullptr),
        &std::free);
    if (!reply)
        return 0;
    const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(reply.get());
    const int perCode = reply->keysyms_per_keycode;
    // Latin letters have keysyms equal to their ASCII codes.
    const xcb_keysym_t lower = letter.toLower().unicode();
    const xcb_keysym_t upper = letter.toUpper().unicode();
    for (int i = 0; i < count; ++i) {
        for (int column = 0; column < qMin(perCode, 2); ++column) {
            const xcb_keysym_t sym = syms[i * perCode + column];
            if (sym == lower || sym == upper)
                return xcb_keycode_t(int(first) + i);
        }
    }
    return 0;
}

void releaseGrab(xcb_connection_t *c, const Grab &grab)
{
    for (xcb_window_t root : grab.roots) {
        for (quint16 variant : kLockVariants)
            xcb_ungrab_key(c, grab.keycode, root, kWanted | variant);
    }
    xcb_flush(c);
}

} // namespace

QString registeredKeys()
{
    return letters();
}

void setRegistered(QChar letter, bool registered)
{
    QString &text = letters();
    if (registered) {
        if (!text.contains(letter))
            text.append(letter);
    } else {
        text.remove(letter);
    }
}

bool isRegistered(QChar letter)
{
    return letters().contains(letter);
}

bool grab(int id, QChar letter)
{
    if (id < 1)
        return false;
    ungrab(id);
    xcb_connection_t *c = connection();
    if (!c || !letter.isLetter() || letter.unicode() > 0x7f)
        return false;
    Grab g;
    g.keycode = keycodeOf(c, letter);
    if (g.keycode == 0)
        return false;
    const QList<xcb_window_t> roots = rootWindows(c);
    for (xcb_window_t root : roots) {
        for (quint16 variant : kLockVariants) {
            // Not owner events: presses in the program's own windows reach the grab too.
            const xcb_void_cookie_t cookie = xcb_grab_key_checked(
                c, 0, root, kWanted | variant, g.keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            if (xcb_generic_error_t *error = xcb_request_check(c, cookie)) {
                // BadAccess: another client holds the combination.
                std::free(error);
                g.roots << root;
                releaseGrab(c, g);
                return false;
            }
        }
        g.roots << root;
    }
    grabs().insert(id, g);
    return true;
}

void ungrab(int id)
{
    const auto it = grabs().constFind(id);
    if (it == grabs().constEnd())
        return;
    const Grab g = it.value();
    grabs().remove(id);
    if (xcb_connection_t *c = connection())
        releaseGrab(c, g);
}

int pressedId(const QByteArray &eventType, void *message)
{
    if (!message || eventType != "xcb_generic_event_t" || grabs().isEmpty())
        return -1;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    if ((event->response_type & 0x7f) != XCB_KEY_PRESS)
        return -1;
    const auto *press = reinterpret_cast<const xcb_key_press_event_t *>(event);
    // Shift or the Windows key make another shortcut; the lock keys do not count.
    if ((press->state & (kWanted | kShift | kOtherMods)) != kWanted)
        return -1;
    for (auto it = grabs().constBegin(); it != grabs().constEnd(); ++it) {
        if (it->keycode == press->detail && it->roots.contains(press->event))
            return it.key();
    }
    return -1;
}

} // namespace globalhotkeys
