#include "platform/links.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <climits>
#include <unistd.h>
#endif

namespace links {

bool isLink(const QFileInfo &info)
{
    return info.isSymbolicLink() || info.isJunction();
}

QString rawTarget(const QString &linkPath)
{
#ifdef Q_OS_WIN
    return QDir::fromNativeSeparators(QFileInfo(linkPath).symLinkTarget());
#else
    QByteArray buffer(PATH_MAX, Qt::Uninitialized);
    const ssize_t n
        = ::readlink(QFile::encodeName(linkPath).constData(), buffer.data(), size_t(buffer.size()));
    if (n <= 0 || n >= buffer.size())
        return {};
    return QFile::decodeName(buffer.left(int(n)));
#endif
}

} // namespace links
