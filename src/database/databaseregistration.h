#pragma once

// What the database area adds to the window.
namespace databaseregistration {

// Registers the sidebar page of the database connections ("CONEXÕES"), shown while the
// database feature group is on; its panel arrives with the connection registry.
void registerAll();

} // namespace databaseregistration
