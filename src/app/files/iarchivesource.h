#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

class QIODevice;

// One member of an archive as listed at open time.
struct ArchiveEntry
{
    QString name;        // as stored, decoded from UTF-8; folders end in "/"
    quint64 size = 0;    // uncompressed bytes, 0 when unknown
    qint64 modified = 0; // seconds since the Unix epoch, 0 when unknown
    bool isDir = false;
    bool encrypted = false;
};

// Reads archives and office packages member by member; ZIP containers can also be written.
class IArchiveSource
{
public:
    virtual ~IArchiveSource() = default;

    virtual bool open(const QString &path) = 0;
    virtual bool isOpen() const = 0;
    virtual QString path() const = 0;
    virtual QList<ArchiveEntry> entries() const = 0;
    // Null on failure; an empty member gives an empty, non-null array.
    virtual QByteArray read(const QString &name) const = 0;
    virtual bool readTo(const QString &name, QIODevice *device, qint64 maxSize) const = 0;
    virtual void setPassword(const QString &passphrase) = 0;
    virtual bool hasPassword() const = 0;
    virtual bool anyEncrypted() const = 0;
    virtual bool isEncrypted(const QString &name) const = 0;
    virtual bool canRead(const QString &name) const = 0;
    virtual QString errorString() const = 0;
    virtual bool canWrite() const = 0;
    virtual void putMember(const QString &name, const QByteArray &bytes) = 0;
    virtual bool hasPendingChanges() const = 0;
    virtual bool save() = 0;
};
