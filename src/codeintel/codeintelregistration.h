#pragma once

// What code intelligence adds to the window: the format and lint commands through the external
// formatters and linters (their findings go to the problems panel of the terminal area).
namespace codeintelregistration {

void registerAll();

} // namespace codeintelregistration
