#pragma once

// What the application core offers every window through the seams: the launcher, the welcome
// tour and the keep-awake switches of the window menus.
namespace coreregistration {

void registerAll();

} // namespace coreregistration
