#pragma once

#include <QString>

class MainWindow;

// The window's way into the file tools' dialogs.
namespace filetools {

// The rename of a word across the workspace's files, for editors without a language
// server; open tabs of the rewritten files reload, and files with unsaved edits are left.
void openRenameOccurrences(MainWindow *window, const QString &word);

} // namespace filetools
