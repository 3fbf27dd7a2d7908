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

QStringList nameCandidates(const QString &program)
{
    QStringList out{program};
#ifndef Q_OS_WIN
    if (program == QLatin1String("python"))
        out << QStringLiteral("python3");
    else if (program == QLatin1String("py"))
        out = QStringList{QStringLiteral("python3")};
    else if (program == QLatin1String("powershell"))
        out << QStringLiteral("pwsh");
#endif
    return out;
}

QStringList gitFallbackPaths()
{
#ifdef Q_OS_WIN
    return {QStringLiteral("C:/Program Files/Git/cmd/git.exe"),
            QStringLiteral("C:/Program Files (x86)/Git/cmd/git.exe"),
            QDir::homePath() + QStringLiteral("/AppData/Local/Programs/Git/cmd/git.exe")};
#else
    // A program started from a desktop entry may have a short PATH.
    return {QStringLiteral("/usr/local/bin/git"), QStringLiteral("/usr/bin/git")};
#endif
}

QStringList bashBesideGit(const QString &gitPath)
{
#ifdef Q_OS_WIN
    if (gitPath.isEmpty())
        return {};
    QDir install = QFileInfo(gitPath).absoluteDir();
    install.cdUp();
    return {install.filePath(QStringLiteral("bin/bash.exe")),
            install.filePath(QStringLiteral("usr/bin/bash.exe"))};
#else
    Q_UNUSED(gitPath);
    return {};
#endif
}

bool isUsableBash(const QString &path)
{
    return !path.isEmpty() && !path.contains(QLatin1String("System32"), Qt::CaseInsensitive)
           && !path.contains(QLatin1String("Sysnative"), Qt::CaseInsensitive);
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
