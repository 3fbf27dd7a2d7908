#include "platform/regularfile.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace regularfile {
namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("regularfile", text);
}

QString kindText(mode_t mode)
{
    if (S_ISDIR(mode))
        return tr("é uma pasta");
    if (S_ISFIFO(mode))
        return tr("é um pipe (FIFO), não um arquivo comum");
    if (S_ISSOCK(mode))
        return tr("é um socket, não um arquivo comum");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return tr("é um dispositivo, não um arquivo comum");
    return tr("não é um arquivo comum");
}

void fail(QString *error, const QString &text)
{
    if (error)
        *error = text;
}

} // namespace

bool check(const QString &path, QString *error)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        fail(error, QString::fromLocal8Bit(::strerror(errno)));
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        fail(error, kindText(st.st_mode));
        return false;
    }
    return true;
}

namespace {

bool readUpTo(const QString &path, qint64 maxBytes, bool refuseLarger, QByteArray *out, QString *error)
{
    // O_NONBLOCK: a FIFO opens at once instead of waiting for a writer; fstat then refuses it.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        fail(error, QString::fromLocal8Bit(::strerror(errno)));
        return false;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        fail(error, kindText(st.st_mode));
        ::close(fd);
        return false;
    }
    if (refuseLarger && st.st_size > maxBytes) {
        fail(error, tr("arquivo grande demais (%1 MB)").arg(st.st_size / (1024 * 1024)));
        ::close(fd);
        return false;
    }
    const qint64 want = qMin<qint64>(st.st_size, maxBytes);
    QByteArray bytes;
    bytes.resize(qsizetype(want));
    qint64 done = 0;
    while (done < want) {
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(want - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            fail(error, QString::fromLocal8Bit(::strerror(errno)));
            ::close(fd);
            return false;
        }
        if (n == 0)
            break; // the file shrank meanwhile
        done += n;
    }
    ::close(fd);
    bytes.truncate(qsizetype(done));
    if (out)
        *out = bytes;
    return true;
}

} // namespace

bool read(const QString &path, qint64 maxBytes, QByteArray *out, QString *error)
{
    return readUpTo(path, maxBytes, true, out, error);
}

bool readPrefix(const QString &path, qint64 maxBytes, QByteArray *out, QString *error)
{
    return readUpTo(path, maxBytes, false, out, error);
}

QString openProblem(const QString &path)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return errno == ENOENT ? tr("o arquivo não existe") : QString::fromLocal8Bit(::strerror(errno));
    if (!S_ISREG(st.st_mode))
        return kindText(st.st_mode);
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return QString::fromLocal8Bit(::strerror(errno));
    ::close(fd);
    return QString();
}

} // namespace regularfile
