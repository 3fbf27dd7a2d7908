#pragma once

#include <functional>

class QObject;

// The end of the user's session: on Linux a SIGTERM from the session manager or the
// system, turned into a call on the GUI thread.
namespace sessionend {

// Installs the handler once; `onTerminate` runs on the GUI thread, in `context`'s thread.
void watchTerminate(QObject *context, std::function<void()> onTerminate);

} // namespace sessionend
