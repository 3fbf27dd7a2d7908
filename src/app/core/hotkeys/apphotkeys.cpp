#include "app/core/hotkeys/apphotkeys.h"

#include "app/core/hotkeys/hotkeyfilter.h"
#include "platform/globalhotkeys.h"

#include <QCoreApplication>

AppHotkeys::AppHotkeys(QObject *parent)
    : QObject(parent)
{}

// The filter stays installed for the process's life; it reaches the hotkeys through a guarded
// pointer only.
AppHotkeys::~AppHotkeys()
{
    unregisterAll();
}

void AppHotkeys::registerAll(const std::array<std::function<void()>, kCount> &actions)
{
    m_actions = actions;
    bool any = false;
    for (int i = 0; i < kCount; ++i) {
        const QChar letter = QLatin1Char(kLetters[i]);
        const int id = i + 1;
        const bool ok = actions[i] && globalhotkeys::grab(id, letter);
        m_ids[i] = ok ? id : -1;
        globalhotkeys::setRegistered(letter, ok);
        any = any || ok;
    }
    if (!any || m_filter)
        return;
    m_filter = new HotkeyFilter(this);
    QCoreApplication::instance()->installNativeEventFilter(m_filter);
    connect(QCoreApplication::instance(),
            &QCoreApplication::aboutToQuit,
            this,
            &AppHotkeys::unregisterAll);
}

void AppHotkeys::unregisterAll()
{
    for (int id : m_ids) {
        if (id >= 0)
            globalhotkeys::ungrab(id);
    }
}

bool AppHotkeys::isRegistered(QChar letter) const
{
    for (int i = 0; i < kCount; ++i) {
        if (QLatin1Char(kLetters[i]) == letter)
            return m_ids[i] >= 0;
    }
    return false;
}

void AppHotkeys::dispatch(int id)
{
    for (int i = 0; i < kCount; ++i) {
        if (m_ids[i] >= 0 && m_ids[i] == id && m_actions[i]) {
            m_actions[i]();
            return;
        }
    }
}
