#pragma once

#include <QFile>
#include <QString>

// A read-only mapping of a whole file. The file stays open while mapped; an empty file has no
// view (data is null). The view is guarded against the file being shortened under it.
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
    // Another program shortened the file and a read met the lost pages, which now read as
    // zeros instead of ending the process.
    bool lostPages() const;

private:
    QFile m_file;
    const char *m_data = nullptr;
    qint64 m_size = 0;
    int m_guard = -1;
};
