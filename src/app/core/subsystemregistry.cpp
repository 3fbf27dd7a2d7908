#include "app/core/subsystemregistry.h"

#include "app/core/coreregistration.h"
#include "capture/captureregistration.h"
#include "codeintel/codeintelregistration.h"
#include "database/databaseregistration.h"
#include "documents/print/printregistration.h"
#include "editors/code/codeeditorregistration.h"
#include "editors/markdown/markdownregistration.h"
#include "tasks/tasksregistration.h"
#include "viewers/viewersregistration.h"
#include "window/history/historyregistration.h"

namespace subsystemregistry {

void registerAll()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // A new subsystem adds its registration here, once.
    historyregistration::registerAll();
    coreregistration::registerAll();
    tasksregistration::registerAll();
    databaseregistration::registerAll();
    viewersregistration::registerAll();
    printregistration::registerAll();
    codeintelregistration::registerAll();
    codeeditorregistration::registerAll();
    captureregistration::registerAll();
    // After the code editor: the note tab wraps its Edit-menu handlers.
    markdownregistration::registerAll();
}

} // namespace subsystemregistry
