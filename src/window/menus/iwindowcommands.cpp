#include "window/menus/iwindowcommands.h"

#include "app/runtime/powerguard.h"
#include "editors/code/textsurface.h"
#include "platform/globalhotkeys.h"
#include "window/tabs/editortab.h"

TextSurface *IWindowCommands::currentTextSurface()
{
    QWidget *page = currentTabPage();
    if (!page)
        return nullptr;
    if (auto *surface = dynamic_cast<TextSurface *>(page))
        return surface;
    return dynamic_cast<TextSurface *>(EditorTab::codeEditorOf(page));
}

bool IWindowCommands::hotkeyRegistered(QChar letter) const
{
    return globalhotkeys::isRegistered(letter);
}

bool IWindowCommands::keepAwake() const
{
    return PowerGuard::instance()->keepAwake();
}

void IWindowCommands::setKeepAwake(bool on)
{
    PowerGuard::instance()->setKeepAwake(on);
}

bool IWindowCommands::keepDisplayOn() const
{
    return PowerGuard::instance()->keepScreenOn();
}

void IWindowCommands::setKeepDisplayOn(bool on)
{
    PowerGuard::instance()->setKeepScreenOn(on);
}
