#include "app/files/scriptrun.h"

#include "platform/executables.h"

#include <QDir>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

namespace scriptrun {

namespace {

struct ExecutableCache
{
    QMutex mutex;
    QHash<QString, QString> paths; // an empty value records "not found"
};

ExecutableCache &cache()
{
    static ExecutableCache instance;
    return instance;
}

} // namespace

QString searchPath(const QString &program)
{
    if (program.isEmpty())
        return {};
    if (QDir::isAbsolutePath(program) && executables::isRunnable(program))
        return program;
    const QStringList suffixes = executables::candidateSuffixes();
    for (const QString &folder : executables::searchFolders()) {
        const QDir dir(folder);
        for (const QString &suffix : suffixes) {
            const QString candidate = dir.filePath(program + suffix);
            if (executables::isRunnable(candidate))
                return candidate;
        }
    }
    return {};
}

QString findExecutable(const QString &program)
{
    if (program.isEmpty())
        return {};
    ExecutableCache &c = cache();
    {
        QMutexLocker lock(&c.mutex);
        const auto it = c.paths.constFind(program);
        if (it != c.paths.constEnd())
            return *it;
    }
    // The search runs unlocked: two threads missing on one name both search and store
    // the same answer.
    const QString found = searchPath(program);
    QMutexLocker lock(&c.mutex);
    c.paths.insert(program, found);
    return found;
}

std::optional<QString> cachedExecutable(const QString &program)
{
    if (program.isEmpty())
        return QString();
    ExecutableCache &c = cache();
    QMutexLocker lock(&c.mutex);
    const auto it = c.paths.constFind(program);
    if (it == c.paths.constEnd())
        return std::nullopt;
    return *it;
}

void refreshPathFromRegistry()
{
    ExecutableCache &c = cache();
    QMutexLocker lock(&c.mutex);
    c.paths.clear();
}

} // namespace scriptrun
