#include "support/usedprofile.h"

#include "app/store/store.h"

#include <QDir>

bool markProfileUsed(const QString &profileDir, const QString &lastFolder)
{
    if (!QDir().mkpath(profileDir))
        return false;
    Store store(QDir(profileDir).filePath(QStringLiteral("orvelle.db")),
                QStringLiteral("test:usedprofile"));
    if (!store.isOpen() || store.isReadOnly())
        return false;
    store.setValue(QStringLiteral("lastFolder"), lastFolder);
    const bool ok = store.value(QStringLiteral("lastFolder")).toString() == lastFolder;
    store.close();
    return ok;
}
