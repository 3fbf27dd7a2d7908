#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

// Small files in a temporary workspace, written and read back byte for byte.
namespace fixture {

inline bool write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(bytes) == bytes.size();
}

inline bool write(const QString &root, const QString &relative, const QString &text)
{
    return write(QDir(root).filePath(relative), text.toUtf8());
}

inline QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QString readText(const QString &root, const QString &relative)
{
    return QString::fromUtf8(read(QDir(root).filePath(relative)));
}

} // namespace fixture
