#pragma once

#include <QAbstractNativeEventFilter>
#include <QPointer>

class AppHotkeys;

// Turns the platform's hotkey events into the actions of the registered shortcuts. Installed on
// the application object once a shortcut registered; it lives until the process ends.
class HotkeyFilter : public QAbstractNativeEventFilter
{
public:
    explicit HotkeyFilter(AppHotkeys *hotkeys);

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    QPointer<AppHotkeys> m_hotkeys;
};
