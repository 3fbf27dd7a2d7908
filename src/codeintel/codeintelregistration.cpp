#include "codeintel/codeintelregistration.h"

#include "codeintel/commands/editorcommands.h"

namespace codeintelregistration {

void registerAll()
{
    EditorCommands::registerCommands();
}

} // namespace codeintelregistration
