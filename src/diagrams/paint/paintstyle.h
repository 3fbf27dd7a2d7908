#pragma once

#include <functional>

// Listeners of the painters' style: the diagram, structure and formula painters register one to
// drop what they cached when the style changes or when no view draws anymore. Any thread may
// register or notify; listeners run on the notifying thread.
namespace paintstyle {

int addListener(std::function<void()> listener);
void removeListener(int id);
void notifyAll();

} // namespace paintstyle
