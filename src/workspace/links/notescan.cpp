#include "workspace/links/notescan.h"

#include "workspace/search/vaultwalk.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace notelinks {

NoteScan scanNotes(const QString &root)
{
    NoteScan scan;
    if (root.isEmpty())
        return scan;
    struct Best
    {
        QString path;
        qsizetype depth = 0;
    };
    QHash<QString, Best> best;
    QSet<QString> seen;
    vaultwalk::Options options;
    options.nameFilters = {QStringLiteral("*.md"), QStringLiteral("*.markdown")};
    options.skipDefaultDirs = true;
    options.skipDotDirs = true;
    vaultwalk::walk(root, options, [&](const QFileInfo &file) {
        const QString base = file.completeBaseName();
        if (base.isEmpty())
            return true;
        if (!seen.contains(base)) {
            seen.insert(base);
            scan.names << base;
        }
        const QString path = file.absoluteFilePath();
        const qsizetype depth = path.count(QLatin1Char('/'));
        const QString key = base.toLower();
        auto it = best.find(key);
        if (it == best.end())
            best.insert(key, {path, depth});
        else if (depth < it->depth
                 || (depth == it->depth && path.compare(it->path, Qt::CaseInsensitive) < 0))
            *it = {path, depth};
        return true;
    });
    std::stable_sort(scan.names.begin(), scan.names.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    const QDir rootDir(root);
    for (auto it = best.cbegin(); it != best.cend(); ++it)
        scan.pathByName.insert(it.key(), rootDir.relativeFilePath(it->path));
    return scan;
}

} // namespace notelinks
