#include "platform/filereplace.h"

#include "platform/savefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace filereplace {

namespace {

// The kernel's own bound on links followed in one lookup.
constexpr int MaxLinkHops = 40;

QByteArray absoluteNative(const QString &path)
{
    // No cleaning: ".." after a symlinked folder must mean what the kernel takes it to mean.
    const QString absolute = QDir::isAbsolutePath(path) ? path : QDir::currentPath() + u'/' + path;
    return QFile::encodeName(absolute);
}

QByteArray folderOf(const QByteArray &nativePath)
{
    const int slash = nativePath.lastIndexOf('/');
    return slash <= 0 ? QByteArray("/") : nativePath.left(slash);
}

Outcome outcomeFor(int errnum)
{
    // The counterparts of access denied, sharing and lock violations, which a virus scanner or
    // an indexer holding the file may cause for a moment.
    switch (errnum) {
    case EACCES:
    case EPERM:
    case EBUSY:
    case ETXTBSY:
        return Outcome::Busy;
    default:
        return Outcome::Failed;
    }
}

Outcome fail(int errnum, QString *error)
{
    if (error)
        *error = systemText(errnum);
    return outcomeFor(errnum);
}

// A link into another file system cannot be renamed onto; its file is rewritten in place of
// the move, through a save file beside it.
Outcome copyOver(const QByteArray &source, const QString &target, QString *error)
{
    QFile in(QFile::decodeName(source));
    if (!in.open(QIODevice::ReadOnly)) {
        if (error)
            *error = in.errorString();
        return Outcome::Failed;
    }
    SaveFile out(target);
    if (!out.open(error))
        return Outcome::Failed;
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (;;) {
        const qint64 n = in.read(chunk.data(), chunk.size());
        if (n < 0) {
            if (error)
                *error = in.errorString();
            return Outcome::Failed;
        }
        if (n == 0)
            break;
        if (!out.write(chunk.constData(), n, error))
            return Outcome::Failed;
    }
    if (!out.commit(error))
        return Outcome::Failed;
    in.close();
    ::unlink(source.constData());
    return Outcome::Done;
}

} // namespace

QString systemText(int errnum)
{
    return qt_error_string(errnum);
}

QByteArray writeTarget(const QString &path, QString *error)
{
    QByteArray current = absoluteNative(path);
    for (int hop = 0;; ++hop) {
        struct stat st;
        if (::lstat(current.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            return current;
        if (hop == MaxLinkHops) {
            if (error)
                *error = systemText(ELOOP);
            return {};
        }
        QByteArray link(PATH_MAX, Qt::Uninitialized);
        const ssize_t n = ::readlink(current.constData(), link.data(), link.size());
        if (n <= 0)
            return current;
        link.truncate(n);
        current = link.startsWith('/') ? link : folderOf(current) + '/' + link;
    }
}

void syncFolderOf(const QByteArray &nativePath)
{
    const int fd = ::open(folderOf(nativePath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    // Some file systems refuse fsync on folders; the rename itself has already happened.
    ::fsync(fd);
    ::close(fd);
}

Outcome moveOver(const QString &source, const QString &target, QString *error)
{
    const QByteArray src = QFile::encodeName(source);
    const QByteArray named = absoluteNative(target);
    const QByteArray dst = writeTarget(target, error);
    if (dst.isEmpty())
        return Outcome::Failed;

    struct stat targetStat;
    struct stat sourceStat;
    const bool replacing = ::stat(dst.constData(), &targetStat) == 0 && S_ISREG(targetStat.st_mode);
    const bool regularSource
        = ::stat(src.constData(), &sourceStat) == 0 && S_ISREG(sourceStat.st_mode);
    if (replacing) {
        // A writable folder would let rename(2) replace a file its user may not write.
        if (::faccessat(AT_FDCWD, dst.constData(), W_OK, AT_EACCESS) != 0)
            return fail(errno, error);
        if (regularSource) {
            if (sourceStat.st_uid != targetStat.st_uid || sourceStat.st_gid != targetStat.st_gid)
                (void)::chown(src.constData(), targetStat.st_uid, targetStat.st_gid);
            (void)::chmod(src.constData(), targetStat.st_mode & 07777);
        }
    }

    if (regularSource) {
        // The content must be on disk before the name points at it.
        const int fd = ::open(src.constData(), O_RDONLY | O_CLOEXEC);
        if (fd >= 0) {
            const int synced = ::fsync(fd);
            const int err = errno;
            ::close(fd);
            if (synced != 0 && err != EINVAL)
                return fail(err, error);
        }
    }

    if (::rename(src.constData(), dst.constData()) != 0) {
        const int err = errno;
        if (err == EXDEV && dst != named && regularSource)
            return copyOver(src, target, error);
        return fail(err, error);
    }
    syncFolderOf(dst);
    if (folderOf(src) != folderOf(dst))
        syncFolderOf(src);
    return Outcome::Done;
}

} // namespace filereplace
