#include "editors/code/largefile/mappedfile.h"

#include "platform/mappingguard.h"

bool MappedFile::open(const QString &path)
{
    close();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly))
        return false;
    const qint64 size = m_file.size();
    if (size < 0) {
        m_file.close();
        return false;
    }
    if (size == 0)
        return true;
    uchar *view = m_file.map(0, size);
    if (!view) {
        m_file.close();
        return false;
    }
    m_data = reinterpret_cast<const char *>(view);
    m_size = size;
    m_guard = mappingguard::watch(m_data, m_size);
    return true;
}

bool MappedFile::lostPages() const
{
    return mappingguard::lostPages(m_guard);
}

void MappedFile::close()
{
    mappingguard::unwatch(m_guard);
    m_guard = -1;
    if (m_data)
        m_file.unmap(reinterpret_cast<uchar *>(const_cast<char *>(m_data)));
    m_data = nullptr;
    if (m_file.isOpen())
        m_file.close();
    m_size = 0;
}
