#pragma once

// What the activity center adds to the window and to the start of the program.
namespace tasksregistration {

// Registers the start step that keeps the activity feed in the settings database and gives the
// activity widgets the program's icons and configuration, and the status-bar segment of the
// activity bell, with the window's "Painel de Atividades" entry.
void registerAll();

} // namespace tasksregistration
