#pragma once

#include <QString>

namespace gitlocate {

// The path of the git program: on the search path, else in its usual install places; empty
// when there is none. Searches at every call.
QString find();

} // namespace gitlocate
