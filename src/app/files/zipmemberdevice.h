#pragma once

#include <QIODevice>

struct zip_file;

// Sequential, read-only stream over one member of a ZipArchive. It must not outlive the
// archive's handle; when the archive closes first, further reads fail.
class ZipMemberDevice : public QIODevice
{
    Q_OBJECT

public:
    ZipMemberDevice(zip_file *file,
                    const QString &name,
                    quint64 size,
                    quint64 compressedSize,
                    qint64 maxRatio,
                    QObject *parent = nullptr);
    ~ZipMemberDevice() override;

    QString memberName() const { return m_name; }
    bool isSequential() const override { return true; }
    bool atEnd() const override;
    qint64 bytesAvailable() const override;
    void close() override;

    // Called by the archive when its handle goes away.
    void detach();

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 maxSize) override;

private:
    void fail(const QString &message);
    void closeFile();

    zip_file *m_file = nullptr;
    QString m_name;
    quint64 m_size = 0;
    quint64 m_compressedSize = 0;
    qint64 m_maxRatio = 0;
    quint64 m_delivered = 0;
    bool m_failed = false;
    bool m_eof = false;
};
