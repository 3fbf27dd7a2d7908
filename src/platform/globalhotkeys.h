#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

// System-wide Ctrl+Alt+letter shortcuts. On X11 they are passive key grabs on the root
// windows of the display; elsewhere nothing can be registered. The letters that did register
// are kept process-wide, so that menus show a shortcut only when it really reaches the program.
// GUI thread only.
namespace globalhotkeys {

// Each registered letter once, in the order they were registered (upper-case: "N", "S", ...).
QString registeredKeys();
void setRegistered(QChar letter, bool registered);
bool isRegistered(QChar letter);

// Grabs Ctrl+Alt+letter for the whole display under `id` (1 or more). False when the platform
// offers no global grab, the letter has no key on the keyboard, or another program already
// holds the combination.
bool grab(int id, QChar letter);
// Releases the grab of `id`; nothing when it is not grabbed.
void ungrab(int id);

// The id of the grabbed shortcut that a native event reports as pressed, else -1. Only key
// presses of a grab made here count; key releases and every other event give -1.
int pressedId(const QByteArray &eventType, void *message);

} // namespace globalhotkeys
