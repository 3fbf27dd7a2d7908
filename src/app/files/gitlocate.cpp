#include "app/files/gitlocate.h"

#include "app/files/scriptrun.h"
#include "platform/executables.h"

namespace gitlocate {

QString find()
{
    const QString found = scriptrun::searchPath(QStringLiteral("git"));
    if (!found.isEmpty())
        return found;
    for (const QString &candidate : executables::gitFallbackPaths()) {
        if (executables::isRunnable(candidate))
            return candidate;
    }
    return {};
}

} // namespace gitlocate
