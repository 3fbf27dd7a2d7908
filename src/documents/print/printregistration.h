#pragma once

// Plugs printing into the window: the File menu's print entry and Ctrl+P.
namespace printregistration {

void registerAll();

} // namespace printregistration
