#include "workspace/links/vaultindex.h"

#include "workspace/aliasindex.h"
#include "workspace/links/notelinks.h"
#include "workspace/search/vaultwalk.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace notelinks {

VaultIndex::VaultIndex(const QString &root)
{
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return;
    m_root = QDir::cleanPath(QFileInfo(root).absoluteFilePath());
    vaultwalk::Options options;
    options.skipDefaultDirs = true;
    vaultwalk::walk(m_root, options, [this](const QFileInfo &file) {
        m_files << QDir::cleanPath(file.absoluteFilePath());
        return true;
    });
    std::sort(m_files.begin(), m_files.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    for (int i = 0; i < m_files.size(); ++i) {
        const QFileInfo info(m_files.at(i));
        m_byFileName[info.fileName().toLower()].append(i);
        if (isMarkdownSuffix(info.suffix())) {
            m_byBaseName[info.completeBaseName().toLower()].append(i);
            m_notes << m_files.at(i);
        }
    }

    const noteindex::AliasIndex aliases = noteindex::cachedAliases(m_root);
    if (aliases.paths.isEmpty())
        return;
    QHash<QString, int> byLowerPath;
    byLowerPath.reserve(m_files.size());
    for (int i = 0; i < m_files.size(); ++i)
        byLowerPath.insert(m_files.at(i).toLower(), i);
    const QDir rootDir(m_root);
    for (auto it = aliases.paths.cbegin(); it != aliases.paths.cend(); ++it) {
        QList<int> positions;
        for (const QString &relative : it.value()) {
            const QString absolute = QDir::cleanPath(rootDir.absoluteFilePath(relative)).toLower();
            const auto found = byLowerPath.constFind(absolute);
            if (found != byLowerPath.cend() && !positions.contains(*found))
                positions << *found;
        }
        if (positions.isEmpty())
            continue;
        std::sort(positions.begin(), positions.end());
        m_byAlias.insert(it.key(), positions);
    }
}

QString VaultIndex::probe(const QString &folder, const QString &target) const
{
    if (folder.isEmpty())
        return QString();
    QStringList names{target};
    if (!hasExtension(target))
        names << target + QStringLiteral(".md") << target + QStringLiteral(".markdown");
    const QString rootPrefix = m_root + QLatin1Char('/');
    for (const QString &name : names) {
        const QString joined = QDir::isAbsolutePath(name) ? name : QDir(folder).filePath(name);
        const QFileInfo info(joined);
        if (!info.exists() || !info.isFile())
            continue;
        const QString clean = QDir::cleanPath(info.absoluteFilePath());
        if (clean.compare(m_root, Qt::CaseInsensitive) != 0
            && !clean.startsWith(rootPrefix, Qt::CaseInsensitive))
            continue;
        return canonicalPath(clean);
    }
    return QString();
}

QString VaultIndex::closestOf(const QList<int> &candidates, const QString &folder) const
{
    if (candidates.isEmpty())
        return QString();
    if (candidates.size() == 1)
        return m_files.at(candidates.first());
    return m_files.at(candidates.at(pickClosest(candidates, folder)));
}

QString VaultIndex::resolve(const QString &fromNote, const QString &target) const
{
    if (m_root.isEmpty() || target.isEmpty())
        return QString();
    const QString folder = fromNote.isEmpty() ? QString() : QFileInfo(fromNote).absolutePath();
    QString hit = probe(folder, target);
    if (!hit.isEmpty())
        return hit;
    QString name = target;
    const qsizetype slash = target.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0) {
        hit = probe(m_root, target);
        if (!hit.isEmpty())
            return hit;
        name = target.mid(slash + 1);
    }
    const QString key = name.toLower();
    const QList<int> candidates
        = hasExtension(target) ? m_byFileName.value(key) : m_byBaseName.value(key);
    if (!candidates.isEmpty())
        return closestOf(candidates, folder);
    return closestOf(m_byAlias.value(target.trimmed().toLower()), folder);
}

QString VaultIndex::canonicalPath(const QString &path) const
{
    const auto it = m_byFileName.constFind(QFileInfo(path).fileName().toLower());
    if (it == m_byFileName.cend())
        return path;
    for (int i : *it) {
        if (m_files.at(i).compare(path, Qt::CaseInsensitive) == 0)
            return m_files.at(i);
    }
    return path;
}

int VaultIndex::pickClosest(const QList<int> &candidates, const QString &folder) const
{
    int best = 0;
    int bestSegments = 0;
    int bestUps = 0;
    const QDir from(folder);
    for (int c = 0; c < candidates.size(); ++c) {
        const QString path = m_files.at(candidates.at(c));
        const QString relative = folder.isEmpty() ? path : from.relativeFilePath(path);
        const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
        const int segments = int(parts.size());
        const int ups = int(parts.count(QStringLiteral("..")));
        if (c == 0 || segments < bestSegments || (segments == bestSegments && ups < bestUps)) {
            best = c;
            bestSegments = segments;
            bestUps = ups;
        }
    }
    return best;
}

} // namespace notelinks
