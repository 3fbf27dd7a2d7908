#pragma once

// Connects the editors' settings seams to the application's configuration, editor fonts and
// spelling service, and keeps them following every change.
namespace editorservices {

void install();

} // namespace editorservices
