#include "database/connections/buildfolders.h"

#include <QStringList>

namespace buildfolders {

bool isSkipped(const QString &name)
{
    static const QStringList names = {QStringLiteral("build"),
                                      QStringLiteral("node_modules"),
                                      QStringLiteral("vcpkg"),
                                      QStringLiteral("vcpkg_installed"),
                                      QStringLiteral("_deps"),
                                      QStringLiteral("out"),
                                      QStringLiteral("dist"),
                                      QStringLiteral("target"),
                                      QStringLiteral("__pycache__")};
    return name.startsWith(u'.') || names.contains(name, Qt::CaseInsensitive);
}

} // namespace buildfolders
