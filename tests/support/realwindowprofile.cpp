#include "support/realwindowprofile.h"

#include "app/config/configmigrations.h"
#include "app/store/store.h"

#include <QDir>
#include <QTemporaryDir>

bool useTemporaryProfile(const QTemporaryDir &dir)
{
    if (!dir.isValid())
        return false;
    qputenv("ORVELLE_PROFILE_DIR", dir.filePath(QStringLiteral("profile")).toLocal8Bit());
    QDir().mkpath(dir.filePath(QStringLiteral("xdg-data")));
    qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("xdg-data")).toLocal8Bit());
    return Store::instance().isOpen() && configmigrations::run(Store::instance());
}
