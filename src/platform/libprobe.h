#pragma once

#include <QString>

namespace libprobe {

// True when the system loader can load the library by this file name. A library that
// loads stays loaded for the life of the process.
bool canLoad(const QString &fileName);

} // namespace libprobe
