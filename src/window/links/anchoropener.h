#pragma once

#include <QString>

class MainWindow;

// Opens a file at a place named by an anchor "key=value;...": "line" moves the caret of a
// text tab to that 1-based line; "page" is for paged documents.
namespace anchoropener {

// Whether a link fragment is an anchor this opener reads rather than a heading.
bool isAnchor(const QString &fragment);

void open(MainWindow *window, const QString &file, const QString &anchor);

} // namespace anchoropener
