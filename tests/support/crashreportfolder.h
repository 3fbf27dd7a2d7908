#pragma once

#include <QDir>
#include <QString>
#include <QStringList>

// The crash report folder of a test profile, read the way a test checks it.
class CrashReportFolder
{
public:
    explicit CrashReportFolder(const QString &profile);

    // Names of the report files, without the marker or other files.
    QStringList names() const;
    QString text(const QString &name) const;
    bool hasMarker() const;
    // What the pending marker names; empty when there is none.
    QString marker() const;

    // The value of a "key: value" line of a report.
    static QString line(const QString &reportText, const QString &key);

private:
    QDir m_dir;
};
