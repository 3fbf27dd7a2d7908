#include "platform/savefile.h"

#include "platform/filereplace.h"

#include <QRandomGenerator64>

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void setError(QString *error, int errnum)
{
    if (error)
        *error = filereplace::systemText(errnum);
}

bool isHex(const char *from, const char *to)
{
    if (from == to)
        return false;
    for (const char *c = from; c != to; ++c) {
        if (!((*c >= '0' && *c <= '9') || (*c >= 'a' && *c <= 'f')))
            return false;
    }
    return true;
}

// Save files of this target left by a save that died midway (".name.HEX.save"). A live save
// holds a lock on its file, so only files nobody holds are removed.
void removeStaleSaveFiles(const QByteArray &folder, const QByteArray &prefix)
{
    DIR *dir = ::opendir(folder.isEmpty() ? "." : folder.constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        const char *name = entry->d_name;
        const size_t length = ::strlen(name);
        if (length <= size_t(prefix.size()) + 5 || ::strncmp(name, prefix.constData(), prefix.size()) != 0
            || ::strcmp(name + length - 5, ".save") != 0
            || !isHex(name + prefix.size(), name + length - 5))
            continue;
        const QByteArray path = folder + name;
        const int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st;
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
    }
    ::closedir(dir);
}

} // namespace

SaveFile::SaveFile(const QString &target)
    : m_path(target)
{}

SaveFile::~SaveFile()
{
    cancel();
}

bool SaveFile::open(QString *error)
{
    cancel();
    m_target = filereplace::writeTarget(m_path, error);
    if (m_target.isEmpty())
        return false;

    struct stat st;
    m_hadTarget = false;
    if (::stat(m_target.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            setError(error, EISDIR);
            return false;
        }
        // Refused here rather than replaced: the folder may be writable when the file is not.
        if (::faccessat(AT_FDCWD, m_target.constData(), W_OK, AT_EACCESS) != 0) {
            setError(error, errno);
            return false;
        }
        m_hadTarget = S_ISREG(st.st_mode);
        m_mode = st.st_mode & 07777;
        m_uid = st.st_uid;
        m_gid = st.st_gid;
    }

    const int slash = m_target.lastIndexOf('/');
    const QByteArray folder = m_target.left(slash + 1);
    const QByteArray namePrefix = '.' + m_target.mid(slash + 1) + '.';
    removeStaleSaveFiles(folder, namePrefix);
    const QByteArray prefix = folder + namePrefix;
    for (int tries = 0; tries < 16; ++tries) {
        m_temp
            = prefix + QByteArray::number(QRandomGenerator64::global()->generate64(), 16) + ".save";
        // Private until it carries the target's mode, so it is never more open than the target.
        m_fd = ::open(
            m_temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, m_hadTarget ? 0600 : 0666);
        if (m_fd >= 0) {
            // Held until the file is committed or removed: marks it as not stale.
            (void)::flock(m_fd, LOCK_EX | LOCK_NB);
            break;
        }
        const int err = errno;
        m_temp.clear();
        if (err != EEXIST) {
            setError(error, err);
            return false;
        }
    }
    if (m_fd < 0) {
        setError(error, EEXIST);
        return false;
    }
    if (m_hadTarget) {
        if (m_uid != ::geteuid() || m_gid != ::getegid())
            (void)::fchown(m_fd, m_uid, m_gid);
        (void)::fchmod(m_fd, m_mode);
    }
    return true;
}

bool SaveFile::write(const char *data, qint64 size, QString *error)
{
    if (m_fd < 0) {
        setError(error, EBADF);
        return false;
    }
    while (size > 0) {
        const ssize_t n = ::write(m_fd, data, size_t(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            setError(error, errno);
            return false;
        }
        if (n == 0) {
            setError(error, ENOSPC);
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

bool SaveFile::commit(QString *error)
{
    if (m_fd < 0) {
        setError(error, EBADF);
        return false;
    }
    if (::fsync(m_fd) != 0 && errno != EINVAL) {
        setError(error, errno);
        cancel();
        return false;
    }
    const int closed = ::close(m_fd);
    m_fd = -1;
    if (closed != 0) {
        setError(error, errno);
        cancel();
        return false;
    }
    if (::rename(m_temp.constData(), m_target.constData()) != 0) {
        setError(error, errno);
        cancel();
        return false;
    }
    m_temp.clear();
    filereplace::syncFolderOf(m_target);
    return true;
}

void SaveFile::cancel()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.isEmpty()) {
        ::unlink(m_temp.constData());
        m_temp.clear();
    }
}
