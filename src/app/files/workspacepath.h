#pragma once

#include <QString>

namespace workspacepath {

// The cleaned path under `root`, spelt from the root as the caller gave it, or empty
// when the path would leave the root (or is missing while `mustExist` is set). The
// caller words the refusal.
QString resolveInside(const QString &root, const QString &path, bool mustExist);

} // namespace workspacepath
