#pragma once

#include "app/files/iarchivesource.h"

#include <QHash>
#include <QPointer>

#include <functional>
#include <memory>

struct zip;
struct zip_stat;
class ZipMemberDevice;

// IArchiveSource over ZIP containers through libzip, with pass phrases, size and ratio
// limits against archive bombs, and member writing with progress and cancel.
class ZipArchive : public IArchiveSource
{
public:
    ZipArchive();
    ~ZipArchive() override;
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    bool open(const QString &path) override;
    bool openReadOnly(const QString &path);
    bool isOpen() const override;
    QString path() const override;
    QList<ArchiveEntry> entries() const override;

    QByteArray read(const QString &name) const override;
    bool readTo(const QString &name, QIODevice *device, qint64 maxSize) const override;
    std::unique_ptr<ZipMemberDevice> openMember(const QString &name);
    QByteArray readPrefix(const QString &name, qint64 count) const;
    bool extractTo(const QString &name, const QString &filePath, qint64 maxSize);

    void setPassword(const QString &passphrase) override;
    bool hasPassword() const override;
    bool anyEncrypted() const override;
    bool isEncrypted(const QString &name) const override;
    bool canRead(const QString &name) const override;
    QString errorString() const override;

    bool canWrite() const override;
    void putMember(const QString &name, const QByteArray &bytes) override;
    void putMemberFile(const QString &name, const QString &filePath);
    bool hasPendingChanges() const override;
    bool save() override;

    void setProgressCallback(std::function<void(double)> callback);
    void setCancelCallback(std::function<bool()> callback);

    // Largest uncompressed/compressed ratio for members over 1 MiB; 0 switches the test off.
    void setMaxRatio(qint64 ratio) { m_maxRatio = ratio; }
    qint64 maxRatio() const { return m_maxRatio; }
    void setMaxEntries(int count) { m_maxEntries = count; }
    int maxEntries() const { return m_maxEntries; }

private:
    bool openWithFlags(const QString &path, int flags);
    void discardHandle();
    qint64 locate(const QString &name) const;
    // The member's index with its stat filled in, or -1 with the error set.
    qint64 statMember(const QString &name, struct zip_stat *st) const;
    bool writeArchive(QString *error);

    zip *m_zip = nullptr;
    QString m_path;
    QList<ArchiveEntry> m_entries;
    QHash<QString, QByteArray> m_pendingBytes;
    QHash<QString, QString> m_pendingFiles;
    QString m_password;
    qint64 m_maxRatio = 200;
    int m_maxEntries = 200000;
    mutable QString m_error;
    std::function<void(double)> m_progress;
    std::function<bool()> m_cancel;
    QList<QPointer<ZipMemberDevice>> m_devices;
};
