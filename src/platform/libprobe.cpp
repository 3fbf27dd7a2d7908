#include "platform/libprobe.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <dlfcn.h>
#endif

namespace libprobe {

bool canLoad(const QString &fileName)
{
    if (fileName.isEmpty())
        return false;
#ifdef Q_OS_WIN
    return LoadLibraryExW(reinterpret_cast<LPCWSTR>(fileName.utf16()), nullptr, 0) != nullptr;
#else
    // Never closed: the answer must hold for the life of the process.
    return dlopen(QFile::encodeName(fileName).constData(), RTLD_NOW | RTLD_GLOBAL) != nullptr;
#endif
}

} // namespace libprobe
