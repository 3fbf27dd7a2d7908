#include "workspace/aliasindex.h"

#include <QMutex>

#include <algorithm>
#include <memory>

namespace noteindex {

namespace {

struct MemoRecord
{
    qint64 cacheTime = -1;
    qint64 cacheSize = -1;
    qint64 canvasTime = -1;
    qint64 canvasSize = -1;
    AliasIndex index;
};

QMutex memoMutex;
std::unique_ptr<QMap<QString, MemoRecord>> memo;

} // namespace

AliasIndex buildAliasIndex(const QList<AliasSource> &entries)
{
    AliasIndex out;
    for (const AliasSource &e : entries) {
        if (e.aliases.isEmpty() || e.path.isEmpty())
            continue;
        for (const QString &alias : e.aliases) {
            const QString shown = alias.trimmed();
            const QString key = shown.toLower();
            if (key.isEmpty())
                continue;
            QStringList &list = out.paths[key];
            if (!list.contains(e.path, Qt::CaseInsensitive))
                list << e.path;
            if (!out.display.contains(key))
                out.display.insert(key, shown);
        }
    }
    for (QStringList &list : out.paths) {
        std::stable_sort(list.begin(), list.end(), [](const QString &a, const QString &b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
    }
    return out;
}

void clearAliasMemo()
{
    QMutexLocker lock(&memoMutex);
    memo.reset();
}

} // namespace noteindex
