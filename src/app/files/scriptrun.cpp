#include "app/files/scriptrun.h"

#include "app/files/gitlocate.h"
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
    if (QDir::isAbsolutePath(program))
        return executables::isRunnable(program) ? program : QString();
    const QStringList suffixes = executables::candidateSuffixes();
    const QStringList folders = executables::searchFolders();
    for (const QString &name : executables::nameCandidates(program)) {
        for (const QString &folder : folders) {
            const QDir dir(folder);
            for (const QString &suffix : suffixes) {
                const QString candidate = dir.filePath(name + suffix);
                if (executables::isRunnable(candidate))
                    return candidate;
            }
        }
    }
    return {};
}

QString findBash()
{
    const QString git = gitlocate::find();
    for (const QString &candidate : executables::bashBesideGit(git)) {
        if (executables::isRunnable(candidate))
            return candidate;
    }
    const QString found = searchPath(QStringLiteral("bash"));
    return executables::isUsableBash(found) ? found : QString();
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
