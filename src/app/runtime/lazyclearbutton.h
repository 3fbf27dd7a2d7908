#pragma once

class QLineEdit;

// A line edit's clear button looks its icon up in the icon theme, which takes milliseconds;
// for a field that is hidden when built (the find bar, say) that waits until it is first shown.
namespace lazyclearbutton {

void enable(QLineEdit *edit);

} // namespace lazyclearbutton
