#include "platform/nativefs.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#endif

namespace nativefs {

bool renameNoReplace(const QString &from, const QString &to, QString *error)
{
#ifdef Q_OS_WIN
    // MoveFileExW without MOVEFILE_REPLACE_EXISTING refuses an existing target
    if (MoveFileExW(reinterpret_cast<const wchar_t *>(from.utf16()),
                    reinterpret_cast<const wchar_t *>(to.utf16()),
                    0))
        return true;
    if (error)
        *error = QStringLiteral("MoveFileExW failed (%1)").arg(GetLastError());
    return false;
#else
    const QByteArray a = QFile::encodeName(from);
    const QByteArray b = QFile::encodeName(to);
    if (::renameat2(AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_NOREPLACE) == 0)
        return true;
    int err = errno;
    if (err == EINVAL || err == ENOSYS) {
        // File systems without RENAME_NOREPLACE: a hard link fails on an existing target.
        if (::link(a.constData(), b.constData()) == 0) {
            if (::unlink(a.constData()) == 0)
                return true;
            err = errno;
            ::unlink(b.constData());
        } else {
            err = errno;
        }
    }
    if (error)
        *error = QString::fromLocal8Bit(std::strerror(err));
    return false;
#endif
}

QString libraryPath(const QString &path)
{
    const QString native
        = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
#ifdef Q_OS_WIN
    if (native.startsWith(QLatin1String("\\\\")))
        return QStringLiteral("\\\\?\\UNC\\") + native.mid(2);
    return QStringLiteral("\\\\?\\") + native;
#else
    return native;
#endif
}

bool isLocalAbsolutePath(const QString &text)
{
#ifdef Q_OS_WIN
    return text.size() >= 3 && text[0].isLetter() && text[0].unicode() < 128 && text[1] == u':'
           && (text[2] == u'\\' || text[2] == u'/');
#else
    return text.startsWith(QLatin1Char('/')) && !text.startsWith(QLatin1String("//"));
#endif
}

} // namespace nativefs
