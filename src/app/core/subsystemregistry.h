#pragma once

// The one list of what the subsystems register with the window's seams (window/seams/): view
// factory entries, window commands, sidebar pages, status-bar segments and wiring steps of the
// application core.
namespace subsystemregistry {

// Calls every subsystem's registration once; later calls do nothing.
void registerAll();

} // namespace subsystemregistry
