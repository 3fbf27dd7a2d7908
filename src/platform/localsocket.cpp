#include "platform/localsocket.h"

#include <QByteArray>
#include <QDir>
#include <QFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#endif

namespace localsocket {

#ifdef Q_OS_UNIX

namespace {

// An existing folder that is ours, not a link, and closed to group and others.
bool isPrivateFolder(const QByteArray &path)
{
    struct stat st;
    if (::lstat(path.constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

} // namespace

QString runtimeFolder(QString *error)
{
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && isPrivateFolder(runtime))
        return QFile::decodeName(runtime);

    const QString folder = QDir::tempPath() + QStringLiteral("/orvelle-runtime-") + userId();
    const QByteArray native = QFile::encodeName(folder);
    if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST) {
        if (error)
            *error = QString::fromLocal8Bit(std::strerror(errno));
        return QString();
    }
    // A folder someone else made in our place, or opened up since, is never used.
    if (!isPrivateFolder(native)) {
        if (error)
            *error = QStringLiteral("%1 is not a private folder of this user").arg(folder);
        return QString();
    }
    return folder;
}

QString userId()
{
    return QString::number(static_cast<qulonglong>(::getuid()));
}

qint64 peerUserId(qintptr descriptor)
{
    if (descriptor < 0)
        return -1;
#ifdef SO_PEERCRED
    struct ucred cred;
    socklen_t len = sizeof(cred);
    if (::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0
        || len != sizeof(cred))
        return -1;
    return static_cast<qint64>(cred.uid);
#else
    uid_t uid = 0;
    gid_t gid = 0;
    if (::getpeereid(static_cast<int>(descriptor), &uid, &gid) != 0)
        return -1;
    return static_cast<qint64>(uid);
#endif
}

bool peerIsSameUser(qintptr descriptor)
{
    const qint64 uid = peerUserId(descriptor);
    return uid >= 0 && static_cast<uid_t>(uid) == ::getuid();
}

#else

QString runtimeFolder(QString *error)
{
    Q_UNUSED(error);
    return QString();
}

QString userId()
{
    const QString name = qEnvironmentVariable("USERNAME");
    return name.isEmpty() ? qEnvironmentVariable("USER") : name;
}

qint64 peerUserId(qintptr)
{
    return -1;
}

bool peerIsSameUser(qintptr)
{
    return false;
}

#endif

} // namespace localsocket
