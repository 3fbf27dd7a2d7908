#pragma once

#include <QFile>
#include <QString>

// A read-only mapping of a whole file. The file stays open while mapped; an empty file has no
// view (data is null).
class MappedFile
{
public:
    MappedFile() = default;
    ~MappedFile() { close(); }
    MappedFile(const MappedFile &) = delete;
    MappedFile &operator=(const MappedFile &) = delete;

    bool open(const QString &path);
    void close();

    bool isOpen() const { return m_file.isOpen(); }
    const char *data() const { return m_data; }
    qint64 size() const { return m_size; }

private:
    QFile m_file;
    const char *m_data = nullptr;
    qint64 m_size = 0;
};
