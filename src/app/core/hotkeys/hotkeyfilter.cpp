#include "app/core/hotkeys/hotkeyfilter.h"

#include "app/core/hotkeys/apphotkeys.h"
#include "platform/globalhotkeys.h"

HotkeyFilter::HotkeyFilter(AppHotkeys *hotkeys)
    : m_hotkeys(hotkeys)
{}

bool HotkeyFilter::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result)
{
    Q_UNUSED(result);
    const int id = globalhotkeys::pressedId(eventType, message);
    if (id < 0 || !m_hotkeys)
        return false;
    // Auto-repeat of a held shortcut delivers further presses, each run like the first.
    m_hotkeys->dispatch(id);
    return true;
}
