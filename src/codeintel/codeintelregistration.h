#pragma once

// What code intelligence adds to the window: the format and lint commands through the external
// formatters and linters, and the problems page of the sidebar.
namespace codeintelregistration {

void registerAll();

} // namespace codeintelregistration
