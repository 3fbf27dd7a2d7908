#include "platform/executables.h"

#include <QDir>
#include <QFileInfo>

namespace executables {

QStringList candidateSuffixes()
{
#ifdef Q_OS_WIN
    return {QStringLiteral(".exe"),
            QStringLiteral(".cmd"),
            QStringLiteral(".bat"),
            QStringLiteral(".com"),
            QString()};
#else
    return {QString()};
#endif
}

QStringList searchFolders()
{
    const QString path = qEnvironmentVariable("PATH");
    return path.split(QDir::listSeparator(), Qt::SkipEmptyParts);
}

bool isRunnable(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return false;
#ifdef Q_OS_WIN
    return true;
#else
    // Permission bits, not access(): root may read anything, yet still cannot run a
    // file that has no execute bit at all.
    const auto exec = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    return (info.permissions() & exec) != 0;
#endif
}

} // namespace executables
