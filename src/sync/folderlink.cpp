#include "sync/folderlink.h"

#include "platform/pathcase.h"

#include <QDir>
#include <QFileInfo>

namespace cloudsync {

namespace {

// The Windows program compares folders without regard to case; here the platform's own
// rule decides, so two folders that differ only in case stay two folders on Linux.
bool sameFolder(const QString &a, const QString &b)
{
    return pathcase::sameName(normalizedPath(a), normalizedPath(b));
}

} // namespace

QString normalizedPath(const QString &path)
{
    if (path.isEmpty())
        return QString();
    QString p = QFileInfo(path).absoluteFilePath();
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    p = QDir::cleanPath(p);
    while (p.size() > 1 && p.endsWith(QLatin1Char('/'))) {
        if (p.size() == 3 && p.at(1) == QLatin1Char(':'))
            break;
        p.chop(1);
    }
    return p;
}

QStringList upsertFolderLink(const QString &folder, const LinkIds &ids, QList<FolderLink> &registry)
{
    QStringList removed;
    bool kept = false;
    for (qsizetype i = registry.size() - 1; i >= 0; --i) {
        const FolderLink &e = registry.at(i);
        if (!sameFolder(e.path, folder)) {
            if (e.spaceId == ids.spaceId) {
                removed.prepend(e.path);
                registry.removeAt(i);
            }
            continue;
        }
        if (kept) {
            registry.removeAt(i);
        } else if (e.spaceId == ids.spaceId && e.accountId == ids.accountId) {
            kept = true;
        } else {
            registry.removeAt(i);
        }
    }
    if (!kept)
        registry.append(FolderLink{normalizedPath(folder), ids.accountId, ids.spaceId});
    return removed;
}

} // namespace cloudsync
