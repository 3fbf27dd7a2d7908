#pragma once

// Makes the Edit menu's line, case and clean-up commands work on the note tab's source editor;
// on other tabs they go on to the handler registered before (the code editor's).
namespace markdownregistration {

void registerAll();

} // namespace markdownregistration
