#pragma once

#include <QString>

class MainWindow;

// How a window follows a wiki link "[[alvo#seção|texto]]" of a Markdown view: the note is
// found on a background thread and opened at the heading the link names.
namespace wikilinkopener {

// The note part of the link text, and the heading or block after "#".
QString target(const QString &link);
QString anchor(const QString &link);

// The note the target names, seen from the linking note: beside it, then from the root,
// then the nearest note of that name or alias under the root. Empty when there is none.
// Safe on any thread.
QString resolve(const QString &root, const QString &linkingNote, const QString &target);

// Follows the link in the window; a note not found shows in the status bar.
void open(MainWindow *window, const QString &link, const QString &linkingNote);

} // namespace wikilinkopener
