#include "platform/privatefiles.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace privatefiles {
namespace {

// Removes the group and other bits; never adds any.
void tighten(const QByteArray &path, mode_t keep)
{
    struct stat st;
    if (::lstat(path.constData(), &st) != 0 || S_ISLNK(st.st_mode))
        return;
    const mode_t mode = st.st_mode & 07777;
    if ((mode & ~keep) != 0)
        (void)::chmod(path.constData(), mode & keep);
}

} // namespace

bool ensureFolder(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QString clean = QDir::cleanPath(path);
    if (!QFileInfo::exists(clean)) {
        const QString parent = QFileInfo(clean).absolutePath();
        if (!QDir().mkpath(parent))
            return false;
        if (::mkdir(QFile::encodeName(clean).constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    tighten(QFile::encodeName(clean), 0700);
    return QFileInfo(clean).isDir();
}

bool ensureDatabaseFile(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0)
        ::close(fd);
    for (const char *side : {"", "-wal", "-shm", "-journal"})
        tighten(name + side, 0600);
    return fd >= 0;
}

} // namespace privatefiles
