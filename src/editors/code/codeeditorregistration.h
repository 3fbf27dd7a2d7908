#pragma once

// Plugs the code editor's line, case and clean-up commands into every window's Edit menu.
namespace codeeditorregistration {

void registerAll();

} // namespace codeeditorregistration
