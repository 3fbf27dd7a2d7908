#include "window/tree/originindex.h"

#include "app/runtime/inflight.h"
#include "database/connections/connectionenv.h"
#include "database/connections/zucseam.h"
#include "window/tree/filebadge.h"
#include "window/tree/filebadgecache.h"
#include "workspace/search/vaultwalk.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>

namespace filebadge {

namespace {

constexpr qint64 kMaxAgeMs = 300000;
constexpr int kMaxFolders = 20000;
constexpr int kMaxConnectionFiles = 500;
constexpr qint64 kMaxFileSize = 4 * 1024 * 1024;
constexpr int kMaxRoots = 4;

QHash<QString, OriginIndex::RootEntry> &registry()
{
    static QHash<QString, OriginIndex::RootEntry> roots;
    return roots;
}

} // namespace

QString OriginIndex::keyOf(const QString &path)
{
    return QDir::cleanPath(QDir::fromNativeSeparators(path)).toLower();
}

int OriginIndex::environmentFor(const QString &root, const QString &path)
{
    if (root.isEmpty())
        return 0;
    const QString rootKey = keyOf(root);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    RootEntry &entry = registry()[rootKey];
    entry.lastUsedMs = now;
    if (!entry.building
        && (entry.builtAtMs == 0 || entry.stale || now - entry.builtAtMs > kMaxAgeMs)) {
        entry.building = true;
        entry.stale = false;
        const bool started = inflight::start("filebadge::OriginIndex", [root, rootKey] {
            const OriginMap index = build(root);
            QMetaObject::invokeMethod(
                qApp, [rootKey, index] { install(rootKey, index); }, Qt::QueuedConnection);
        });
        if (!started)
            entry.building = false;
    }
    const auto it = entry.index.constFind(keyOf(QFileInfo(path).absoluteFilePath()));
    if (it == entry.index.cend())
        return 0;
    int best = 0;
    for (const Origin &o : *it) {
        if (!zucseam::isLoaded(o.connectionFile))
            best = std::max(best, o.environment);
    }
    return best;
}

OriginMap OriginIndex::build(const QString &root)
{
    OriginMap index;
    int opened = 0;
    int folders = 0;
    vaultwalk::Options options;
    options.skipDefaultDirs = true;
    options.skipDotDirs = true;
    options.includeHidden = false;
    options.followLinks = false;
    const QDir rootDir(root);
    vaultwalk::walk(
        root,
        options,
        [&](const QFileInfo &file) {
            if (file.suffix().compare(QLatin1String("zuc"), Qt::CaseInsensitive) != 0)
                return true;
            if (file.size() > kMaxFileSize || isPlaceholder(file.filePath()))
                return true;
            QFile f(file.filePath());
            if (!f.open(QIODevice::ReadOnly))
                return true;
            const zucseam::ScriptOrigins doc = zucseam::readScriptOrigins(f.readAll());
            if (doc.ok && doc.version <= 1
                && (doc.environment == ConnectionEnv::Staging
                    || doc.environment == ConnectionEnv::Production)) {
                const QDir base = doc.scriptsBaseZuc ? file.absoluteDir() : rootDir;
                for (const QString &name : doc.scripts) {
                    const QString key = keyOf(base.absoluteFilePath(name));
                    index[key].append({file.absoluteFilePath(), doc.environment});
                }
            }
            return ++opened < kMaxConnectionFiles;
        },
        [&](const QFileInfo &) { return ++folders < kMaxFolders; });
    return index;
}

void OriginIndex::install(const QString &rootKey, const OriginMap &index)
{
    RootEntry &entry = registry()[rootKey];
    bool changed = true;
    if (entry.builtAtMs != 0 && entry.index.size() == index.size()) {
        changed = false;
        for (auto it = entry.index.cbegin(); it != entry.index.cend() && !changed; ++it) {
            const auto other = index.constFind(it.key());
            changed = other == index.cend() || *other != *it;
        }
    }
    entry.index = index;
    entry.building = false;
    entry.builtAtMs = QDateTime::currentMSecsSinceEpoch();
    prune();
    if (changed)
        emit Cache::instance()->updated();
}

void OriginIndex::prune()
{
    auto &roots = registry();
    while (roots.size() > kMaxRoots) {
        auto oldest = roots.end();
        for (auto it = roots.begin(); it != roots.end(); ++it) {
            if (!it->building && (oldest == roots.end() || it->lastUsedMs < oldest->lastUsedMs))
                oldest = it;
        }
        if (oldest == roots.end())
            return;
        roots.erase(oldest);
    }
}

void OriginIndex::markStale()
{
    for (RootEntry &e : registry())
        e.stale = true;
    emit Cache::instance()->updated();
}

bool OriginIndex::hasRoot(const QString &root)
{
    return registry().contains(keyOf(root));
}

bool OriginIndex::isBuilding(const QString &root)
{
    return registry().value(keyOf(root)).building;
}

void OriginIndex::ageForTest(const QString &root, qint64 ms)
{
    auto it = registry().find(keyOf(root));
    if (it != registry().end())
        it->builtAtMs -= ms;
}

void OriginIndex::resetForTest()
{
    registry().clear();
}

} // namespace filebadge
