#include "support/crashreportfolder.h"

#include "diagnostics/crash/reportfiles.h"

#include <QFile>

CrashReportFolder::CrashReportFolder(const QString &profile)
    : m_dir(profile + QLatin1Char('/') + QLatin1String(crashreport::kFolderName))
{}

QStringList CrashReportFolder::names() const
{
    QStringList out;
    for (const QString &name : m_dir.entryList(QDir::Files)) {
        if (crashreport::isReportName(name))
            out << name;
    }
    return out;
}

QString CrashReportFolder::text(const QString &name) const
{
    QFile f(m_dir.filePath(name));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool CrashReportFolder::hasMarker() const
{
    return m_dir.exists(QLatin1String(crashreport::kPendingMarker));
}

QString CrashReportFolder::marker() const
{
    QFile f(m_dir.filePath(QLatin1String(crashreport::kPendingMarker)));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
}

QString CrashReportFolder::line(const QString &reportText, const QString &key)
{
    const QString prefix = key + QStringLiteral(": ");
    for (const QString &l : reportText.split(QStringLiteral("\r\n"))) {
        if (l.startsWith(prefix))
            return l.mid(prefix.size());
    }
    return QString();
}
