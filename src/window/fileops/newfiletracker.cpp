#include "window/fileops/newfiletracker.h"

#include "app/files/pathutil.h"
#include "platform/pathcase.h"

#include <QFile>
#include <QFileInfo>

NewFileTracker::NewFileTracker(QObject *parent)
    : QObject(parent)
{}

QString NewFileTracker::keyFor(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QString clean = pathutil::cleanAbsolute(path);
    return pathcase::sensitivity() == Qt::CaseInsensitive ? clean.toLower() : clean;
}

void NewFileTracker::track(const QString &path, const QByteArray &bytes)
{
    const QString key = keyFor(path);
    if (!key.isEmpty())
        m_files.insert(key, bytes);
}

void NewFileTracker::forget(const QString &path)
{
    m_files.remove(keyFor(path));
}

bool NewFileTracker::contains(const QString &path) const
{
    return m_files.contains(keyFor(path));
}

bool NewFileTracker::take(const QString &path, QByteArray *bytes)
{
    const auto it = m_files.find(keyFor(path));
    if (it == m_files.end())
        return false;
    if (bytes)
        *bytes = it.value();
    m_files.erase(it);
    return true;
}

bool NewFileTracker::untouchedOnDisk(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() != bytes.size())
        return false;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    return file.readAll() == bytes;
}
