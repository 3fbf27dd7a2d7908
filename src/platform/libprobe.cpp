#include "platform/libprobe.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace libprobe {

namespace {

bool isAbsolute(const QString &name)
{
    return QDir::isAbsolutePath(name);
}

// A name the loader would look up relative to the current folder.
bool isRelativePath(const QString &name)
{
    if (isAbsolute(name))
        return false;
#ifdef Q_OS_WIN
    return name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\'))
           || name.contains(QLatin1Char(':'));
#else
    return name.contains(QLatin1Char('/'));
#endif
}

#ifndef Q_OS_WIN
QStringList duckDbPaths()
{
    const QLatin1String file("libduckdb.so");
    QStringList paths;
    if (QCoreApplication::instance()) {
        const QString dir = QCoreApplication::applicationDirPath();
        paths << dir + QLatin1String("/lib/") + file << dir + QLatin1Char('/') + file;
    }
#ifdef ORVELLE_DUCKDB_SOURCE_LIBRARY
    paths << QStringLiteral(ORVELLE_DUCKDB_SOURCE_LIBRARY);
#endif
    return paths;
}

// The Windows file names of the optional libraries and what stands for them here: the sonames
// of the Debian packages the program links, and DuckDB's copy beside the program or from npm.
QStringList linuxNamesFor(const QString &windowsName)
{
    const QString key = windowsName.toLower();
    if (key == QLatin1String("zip.dll"))
        return {QStringLiteral("libzip.so.4")};
    if (key == QLatin1String("xlsxwriter.dll"))
        return {QStringLiteral("libxlsxwriter.so.4")};
    if (key == QLatin1String("qpdf30.dll"))
        return {QStringLiteral("libqpdf.so.29")};
    if (key == QLatin1String("duckdb.dll"))
        return duckDbPaths();
    return {};
}
#endif

} // namespace

QStringList loaderNames(const QString &fileName)
{
    if (fileName.trimmed().isEmpty() || fileName.contains(QChar(0)) || isRelativePath(fileName))
        return {};
    if (isAbsolute(fileName))
        return {QDir::cleanPath(fileName)};
#ifdef Q_OS_WIN
    return {fileName};
#else
    if (fileName.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive))
        return linuxNamesFor(fileName);
    return {fileName};
#endif
}

QString displayName(const QString &fileName)
{
    const QStringList names = loaderNames(fileName);
    return names.isEmpty() ? fileName : QFileInfo(names.first()).fileName();
}

bool canLoad(const QString &fileName)
{
    for (const QString &name : loaderNames(fileName)) {
        if (isAbsolute(name) && !QFileInfo(name).isFile())
            continue;
#ifdef Q_OS_WIN
        // Never the default search order: a library planted in the current folder or on PATH
        // would be loaded in place of the real one.
        const DWORD flags
            = isAbsolute(name) ? LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32
                               : LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32;
        const QString native = QDir::toNativeSeparators(name);
        if (LoadLibraryExW(reinterpret_cast<LPCWSTR>(native.utf16()), nullptr, flags))
            return true;
#else
        // Never closed: the answer must hold for the life of the process.
        if (dlopen(QFile::encodeName(name).constData(), RTLD_NOW | RTLD_LOCAL))
            return true;
#endif
    }
    return false;
}

} // namespace libprobe
