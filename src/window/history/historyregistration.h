#pragma once

// What the local history adds to the window.
namespace historyregistration {

// Registers the window command "Histórico local" (WindowCommand::ShowLocalHistory): the
// versions of the current text tab, with restore into the tab and comparison with its text.
void registerAll();

} // namespace historyregistration
