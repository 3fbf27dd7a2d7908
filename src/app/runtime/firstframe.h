#pragma once

class QWidget;

// Tells when the first window has drawn its first frame, by a line appended to the file named
// in ORVELLE_FIRST_FRAME: the start-up benchmark waits for it. Does nothing while the variable
// is unset.
namespace firstframe {

inline constexpr char fileVariable[] = "ORVELLE_FIRST_FRAME";

void watch(QWidget *window);

} // namespace firstframe
