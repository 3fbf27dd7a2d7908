#include "documents/print/printregistration.h"

#include "documents/print/printservice.h"
#include "window/seams/iseamhost.h"
#include "window/seams/windowcommands.h"
#include "window/viewapi/iprintable.h"

#include <QWidget>

namespace printregistration {

void registerAll()
{
    windowcommands::add(WindowCommand::PrintCurrent, [](QWidget *window, ISeamHost &host) {
        printservice::print(window, dynamic_cast<IPrintable *>(host.currentTabPage()));
    });
}

} // namespace printregistration
