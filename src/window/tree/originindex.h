#pragma once

#include <QHash>
#include <QList>
#include <QString>

namespace filebadge {

struct Origin
{
    QString connectionFile;
    int environment = 0;
    bool operator==(const Origin &o) const
    {
        return connectionFile == o.connectionFile && environment == o.environment;
    }
};

using OriginMap = QHash<QString, QList<Origin>>;

// Which staging or production connection files of a workspace list a SQL script. Built per
// workspace root by a background walk; lookups never wait for it.
class OriginIndex
{
public:
    struct RootEntry
    {
        OriginMap index;
        qint64 builtAtMs = 0;
        qint64 lastUsedMs = 0;
        bool building = false;
        bool stale = false;
    };

    // GUI thread. The highest environment among the connection files of the root that list
    // the script and are not loaded; 0 when none or the root is empty.
    static int environmentFor(const QString &root, const QString &path);
    static void markStale();

    // The walk itself (any thread) and the key form of paths.
    static OriginMap build(const QString &root);
    static QString keyOf(const QString &path);

    // For tests.
    static bool hasRoot(const QString &root);
    static bool isBuilding(const QString &root);
    static void ageForTest(const QString &root, qint64 ms);
    static void resetForTest();

private:
    static void install(const QString &rootKey, const OriginMap &index);
    static void prune();
};

} // namespace filebadge
