#pragma once

#include "tasks/iactivityfeedstorage.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

// Keeps each key's text in its own file of a folder, written atomically, so tests can stop
// and start the activity centre against the same stored feed.
class FileFeedStorage : public IActivityFeedStorage
{
public:
    explicit FileFeedStorage(const QString &folder)
        : dir(folder)
    {}

    QString value(const QString &key) override
    {
        QFile f(dir.filePath(key));
        if (!f.open(QIODevice::ReadOnly))
            return QString();
        return QString::fromUtf8(f.readAll());
    }

    void setValue(const QString &key, const QString &text) override
    {
        ++writes;
        QSaveFile f(dir.filePath(key));
        if (!f.open(QIODevice::WriteOnly))
            return;
        f.write(text.toUtf8());
        f.commit();
    }

    void put(const QString &key, const QString &text) { setValue(key, text), --writes; }

    QDir dir;
    int writes = 0;
};
