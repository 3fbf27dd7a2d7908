#include "window/menus/iwindowcommands.h"

#include "editors/code/textsurface.h"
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
