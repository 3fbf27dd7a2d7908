#pragma once

// Deletes every main window that is still open. Only the windows: their menus and popups are
// top-level widgets too and die with them.
void deleteMainWindows();
