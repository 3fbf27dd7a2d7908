#include "app/store/apppaths.h"

#include "platform/privatefiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>

namespace apppaths {

namespace {

constexpr char ProfileVariable[] = "ORVELLE_PROFILE_DIR";

struct ProfileRecord
{
    QMutex mutex;
    bool resolved = false;
    Profile profile;
};

ProfileRecord &record()
{
    static ProfileRecord instance;
    return instance;
}

Profile currentProfile()
{
    ProfileRecord &r = record();
    QMutexLocker lock(&r.mutex);
    if (!r.resolved) {
        r.profile = resolveProfile(qEnvironmentVariable(ProfileVariable), appDir());
        if (!r.profile.dir.isEmpty())
            privatefiles::ensureFolder(r.profile.dir); // a failure shows when files cannot be opened
        r.resolved = true;
    }
    return r.profile;
}

} // namespace

Profile resolveProfile(const QString &environmentValue, const QString &applicationDir)
{
    const QString overrideDir = environmentValue.trimmed();
    if (!overrideDir.isEmpty()) {
        const QString absolute = QDir::fromNativeSeparators(
            QFileInfo(QDir::fromNativeSeparators(overrideDir)).absoluteFilePath());
        return {QDir::cleanPath(absolute), ProfileKind::Override};
    }
    if (!applicationDir.isEmpty()) {
        const QString candidate = applicationDir + QStringLiteral("/profile");
        if (QFileInfo(candidate).isDir())
            return {candidate, ProfileKind::Portable};
    }
    return {QDir::fromNativeSeparators(
                QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation)),
            ProfileKind::Standard};
}

QString profileDir()
{
    return currentProfile().dir;
}

QString cacheDir()
{
    const Profile p = currentProfile();
    if (p.kind == ProfileKind::Standard)
        return p.dir;
    return p.dir + QStringLiteral("-cache");
}

bool isPortableProfile()
{
    return currentProfile().kind != ProfileKind::Standard;
}

QString appDir()
{
    if (!QCoreApplication::instance())
        return {};
    static const QString dir = [] {
        const QString exe = QCoreApplication::applicationFilePath();
        if (exe.isEmpty())
            return QString();
        QString canonical = QFileInfo(exe).canonicalFilePath();
        if (canonical.isEmpty())
            canonical = exe;
        return QFileInfo(canonical).absolutePath();
    }();
    return dir;
}

QString documentsDir()
{
    const Profile p = currentProfile();
    const QString app = appDir();
    if (p.kind != ProfileKind::Standard && !app.isEmpty())
        return app;
    return QDir::fromNativeSeparators(
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

} // namespace apppaths
