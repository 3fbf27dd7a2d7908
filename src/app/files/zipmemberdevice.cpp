#include "app/files/zipmemberdevice.h"

#include <zip.h>

namespace {
constexpr quint64 kMiB = 1048576;
constexpr quint64 kMaxMember = 512 * kMiB;
} // namespace

ZipMemberDevice::ZipMemberDevice(zip_file *file,
                                 const QString &name,
                                 quint64 size,
                                 quint64 compressedSize,
                                 qint64 maxRatio,
                                 QObject *parent)
    : QIODevice(parent)
    , m_file(file)
    , m_name(name)
    , m_size(size)
    , m_compressedSize(compressedSize)
    , m_maxRatio(maxRatio)
{}

ZipMemberDevice::~ZipMemberDevice()
{
    closeFile();
}

bool ZipMemberDevice::atEnd() const
{
    return (m_eof || m_failed || !m_file) && QIODevice::bytesAvailable() == 0;
}

qint64 ZipMemberDevice::bytesAvailable() const
{
    qint64 pending = 0;
    if (!m_eof && !m_failed && m_file && m_size > m_delivered)
        pending = qint64(m_size - m_delivered);
    return QIODevice::bytesAvailable() + pending;
}

void ZipMemberDevice::close()
{
    QIODevice::close();
    closeFile();
}

void ZipMemberDevice::detach()
{
    closeFile();
    if (!m_eof && !m_failed)
        fail(QStringLiteral("falha ao ler membro: %1").arg(m_name));
}

qint64 ZipMemberDevice::readData(char *data, qint64 maxSize)
{
    if (m_failed || !m_file)
        return -1;
    if (m_eof || maxSize <= 0)
        return 0;
    const zip_int64_t n = zip_fread(m_file, data, zip_uint64_t(maxSize));
    if (n < 0) {
        fail(QStringLiteral("falha ao ler membro: %1").arg(m_name));
        return -1;
    }
    if (n == 0) {
        m_eof = true;
        return 0;
    }
    m_delivered += quint64(n);
    const bool tooBig = m_delivered > kMaxMember;
    const bool badRatio = m_compressedSize != 0 && m_maxRatio > 0 && m_delivered > kMiB
                          && m_delivered / m_compressedSize > quint64(m_maxRatio);
    if (tooBig || badRatio) {
        fail(
            QStringLiteral("membro grande demais (%1 MB): %2").arg(m_delivered / kMiB).arg(m_name));
        return -1;
    }
    return n;
}

qint64 ZipMemberDevice::writeData(const char *, qint64)
{
    return -1;
}

void ZipMemberDevice::fail(const QString &message)
{
    m_failed = true;
    setErrorString(message);
}

void ZipMemberDevice::closeFile()
{
    if (m_file) {
        zip_fclose(m_file);
        m_file = nullptr;
    }
}
