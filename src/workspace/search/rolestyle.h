#pragma once

class QWidget;

// The style role of a status text, which the style sheet colours through the property
// "zuRole".
namespace rolestyle {

enum Role { None = 0, Hint = 1, Error = 2, Warn = 3 };

// Writes the property only when it changes, then re-polishes the widget. Null is ignored.
void set(QWidget *widget, int role);

} // namespace rolestyle
