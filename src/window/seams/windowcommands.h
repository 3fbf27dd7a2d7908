#pragma once

#include "window/seams/windowcommand.h"

#include <functional>

class ISeamHost;
class QWidget;

// Window operations that subsystems carry out from their own folders. A registered operation
// is offered by every window (its menu entries show) and runs its handler when triggered.
namespace windowcommands {

using Handler = std::function<void(QWidget *window, ISeamHost &host)>;

// Registers the handler of a command; a later registration of the same command replaces it.
void add(WindowCommand command, Handler handler);
// The handler of a command, or null when no subsystem registered one.
const Handler *find(WindowCommand command);

} // namespace windowcommands
