#include "platform/profilelock.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

ProfileLock::~ProfileLock()
{
    release();
}

bool ProfileLock::acquire(const QString &folder, QString *error)
{
    release();
    const QByteArray path = QFile::encodeName(folder + QLatin1Char('/') + QLatin1String(FileName));
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        if (error)
            *error = QString::fromLocal8Bit(::strerror(errno));
        return false;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (error)
            error->clear();
        ::close(fd);
        return false;
    }
    m_fd = fd;
    return true;
}

void ProfileLock::release()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}
