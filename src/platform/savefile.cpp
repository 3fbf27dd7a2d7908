#include "platform/savefile.h"

#include "platform/filereplace.h"

#include <QRandomGenerator64>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void setError(QString *error, int errnum)
{
    if (error)
        *error = filereplace::systemText(errnum);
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
    const QByteArray prefix = m_target.left(slash + 1) + '.' + m_target.mid(slash + 1) + '.';
    for (int tries = 0; tries < 16; ++tries) {
        m_temp
            = prefix + QByteArray::number(QRandomGenerator64::global()->generate64(), 16) + ".save";
        // Private until it carries the target's mode, so it is never more open than the target.
        m_fd = ::open(
            m_temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, m_hadTarget ? 0600 : 0666);
        if (m_fd >= 0)
            break;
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
