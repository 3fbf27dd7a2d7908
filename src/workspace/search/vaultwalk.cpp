#include "workspace/search/vaultwalk.h"

#include "app/files/workspacefiles.h"

#include <QDir>

#include <algorithm>

namespace vaultwalk {

namespace {

QFileInfoList sortedByName(QFileInfoList list)
{
    std::sort(list.begin(), list.end(), [](const QFileInfo &a, const QFileInfo &b) {
        return a.fileName() < b.fileName();
    });
    return list;
}

QString withSlash(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
}

// A link target that is, lies inside or contains a tree already walked.
bool overlapsVisited(const QString &target, const QStringList &visited)
{
    for (const QString &known : visited) {
        if (target.compare(known, Qt::CaseInsensitive) == 0
            || target.startsWith(withSlash(known), Qt::CaseInsensitive)
            || known.startsWith(withSlash(target), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

bool isLink(const QFileInfo &info)
{
    return info.isSymLink() || info.isJunction();
}

} // namespace

const QStringList &skippedDirs()
{
    static const QStringList names = {QStringLiteral(".git"),
                                      QStringLiteral("node_modules"),
                                      QStringLiteral("build"),
                                      QStringLiteral("vcpkg_installed"),
                                      QStringLiteral("_deps"),
                                      QStringLiteral(".vs"),
                                      QStringLiteral(".idea"),
                                      QStringLiteral("__pycache__"),
                                      QStringLiteral(".venv"),
                                      QStringLiteral(".cache")};
    return names;
}

bool isSkippedDir(const QString &name)
{
    return skippedDirs().contains(name, Qt::CaseInsensitive);
}

bool walk(const QString &root,
          const Options &options,
          const Visitor &visit,
          const DirFilter &enterDir)
{
    if (root.isEmpty() || !visit || !QFileInfo(root).isDir())
        return true;

    // Never QDir::System: pipes, sockets and devices are not the walk's to hand out.
    QDir::Filters fileFilter = QDir::Files;
    QDir::Filters dirFilter = QDir::Dirs | QDir::NoDotAndDotDot;
    if (options.includeHidden) {
        fileFilter |= QDir::Hidden;
        dirFilter |= QDir::Hidden;
    }

    const QString start = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
    QStringList visited;
    if (options.followLinks) {
        const QString real = workspacefiles::realPath(root);
        visited << (real.isEmpty() ? start : real);
    }

    QStringList stack{start};
    while (!stack.isEmpty()) {
        const QString folder = stack.takeLast();
        const QDir dir(folder);
        for (const QFileInfo &file :
             sortedByName(dir.entryInfoList(options.nameFilters, fileFilter, QDir::NoSort))) {
            if (!visit(file))
                return false;
        }
        const bool inNotebook = dir.dirName().endsWith(QLatin1String(".zub"), Qt::CaseInsensitive);
        const QFileInfoList folders = sortedByName(dir.entryInfoList(dirFilter, QDir::NoSort));
        for (auto it = folders.crbegin(); it != folders.crend(); ++it) {
            const QFileInfo &sub = *it;
            const QString name = sub.fileName();
            QString target;
            if (isLink(sub)) {
                if (!options.followLinks)
                    continue;
                target = workspacefiles::realPath(sub.absoluteFilePath());
                if (target.isEmpty() || overlapsVisited(target, visited))
                    continue;
            }
            if (options.skipDotDirs && name.startsWith(QLatin1Char('.')))
                continue;
            if (options.skipDefaultDirs
                && (isSkippedDir(name)
                    || (inNotebook
                        && name.compare(QLatin1String("saida"), Qt::CaseInsensitive) == 0)))
                continue;
            if (enterDir && !enterDir(sub))
                continue;
            if (!target.isEmpty())
                visited << target;
            stack << QDir::cleanPath(sub.absoluteFilePath());
        }
    }
    return true;
}

} // namespace vaultwalk
