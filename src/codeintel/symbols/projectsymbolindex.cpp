#include "codeintel/symbols/projectsymbolindex.h"

#include "app/runtime/inflight.h"
#include "database/connections/buildfolders.h"
#include "workspace/search/vaultwalk.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>

ProjectSymbolIndex::ProjectSymbolIndex()
    : m_alive(std::make_shared<bool>(true))
{}

ProjectSymbolIndex::~ProjectSymbolIndex()
{
    *m_alive = false;
}

QString ProjectSymbolIndex::normalizePath(const QString &path)
{
    QString out = path;
    out.replace(u'\\', u'/');
    while (out.size() > 1 && out.endsWith(u'/'))
        out.chop(1);
    return out;
}

void ProjectSymbolIndex::setRoot(const QString &folder)
{
    const QString root = normalizePath(folder);
    if (root == m_root)
        return;
    m_root = root;
    m_ready = false;
    m_built = false;
    m_truncated = false;
    ++m_generation;
    m_files.clear();
}

void ProjectSymbolIndex::ensureBuilt()
{
    if (m_ready)
        return;
    if (m_built) {
        warm({});
        return;
    }
    ++m_generation;
    m_ready = true;
    m_built = true;
    m_truncated = false;
    if (m_root.isEmpty()) {
        m_files.clear();
        return;
    }
    bool truncated = false;
    m_files = scanTree(m_root, m_files, &truncated);
    m_truncated = truncated;
}

void ProjectSymbolIndex::markStale()
{
    m_ready = false;
    if (m_scanning)
        m_changedSinceScanStart = true;
}

void ProjectSymbolIndex::warm(std::function<void()> callback)
{
    if (m_ready) {
        if (callback)
            callback();
        return;
    }
    if (m_root.isEmpty())
        return;
    if (callback)
        m_waiters.append(std::move(callback));
    if (m_scanning)
        return;

    m_scanning = true;
    m_changedSinceScanStart = false;
    const qint64 generation = ++m_generation;
    ProjectSymbolIndex *index = this;
    const std::shared_ptr<bool> alive = m_alive;
    const QString root = m_root;
    const Files previous = m_files;
    const bool started = inflight::start("symbol-index-warm", [=] {
        Files result;
        bool truncated = false;
        const bool ran = inflight::runLabelled(
            "symbol-index-scan", [&] { result = scanTree(root, previous, &truncated); });
        if (!ran) {
            result = previous;
            truncated = true;
        }
        QCoreApplication *app = QCoreApplication::instance();
        if (!app)
            return;
        QMetaObject::invokeMethod(
            app,
            [index, alive, generation, result, truncated] {
                if (*alive)
                    index->applyResult(generation, result, truncated);
            },
            Qt::QueuedConnection);
    });
    if (!started)
        m_scanning = false;
}

void ProjectSymbolIndex::applyResult(qint64 generation, const Files &files, bool truncated)
{
    if (generation == m_generation) {
        m_files = files;
        m_truncated = truncated;
        m_built = true;
        m_scanning = false;
        if (m_changedSinceScanStart) {
            // The scan may have read a file before its save: go again, waiters included.
            m_changedSinceScanStart = false;
            m_ready = false;
            warm({});
            return;
        }
        m_ready = true;
        callWaiters();
        return;
    }
    m_scanning = false;
    if (m_ready)
        callWaiters();
    else if (!m_waiters.isEmpty())
        warm({});
}

void ProjectSymbolIndex::callWaiters()
{
    const QList<std::function<void()>> waiters = std::exchange(m_waiters, {});
    for (const auto &waiter : waiters)
        waiter();
}

ProjectSymbolIndex::Hit ProjectSymbolIndex::hitOf(const QString &path,
                                                  const codeoutline::Symbol &symbol) const
{
    return {symbol.name, path, QDir(m_root).relativeFilePath(path), symbol.line};
}

QList<ProjectSymbolIndex::Hit> ProjectSymbolIndex::currentSymbols() const
{
    QList<Hit> hits;
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        for (const codeoutline::Symbol &symbol : it.value().syms)
            hits.append(hitOf(it.key(), symbol));
    }
    return hits;
}

QList<ProjectSymbolIndex::Hit> ProjectSymbolIndex::allSymbols()
{
    ensureBuilt();
    return currentSymbols();
}

QList<ProjectSymbolIndex::Hit> ProjectSymbolIndex::definitions(const QString &name)
{
    ensureBuilt();
    QList<Hit> hits;
    if (name.isEmpty())
        return hits;
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it) {
        for (const codeoutline::Symbol &symbol : it.value().syms) {
            if (symbol.name == name)
                hits.append(hitOf(it.key(), symbol));
        }
    }
    return hits;
}

QStringList ProjectSymbolIndex::symbolNames(int limit)
{
    ensureBuilt();
    QSet<QString> seen;
    QStringList names;
    for (auto it = m_files.cbegin(); it != m_files.cend() && names.size() < limit; ++it) {
        for (const codeoutline::Symbol &symbol : it.value().syms) {
            if (names.size() >= limit)
                break;
            if (!seen.contains(symbol.name)) {
                seen.insert(symbol.name);
                names.append(symbol.name);
            }
        }
    }
    std::stable_sort(names.begin(), names.end(), [](const QString &a, const QString &b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return names;
}

ProjectSymbolIndex::Files
ProjectSymbolIndex::scanTree(const QString &root, const Files &previous, bool *truncated)
{
    Files result = previous;
    QSet<QString> seen;
    qint64 total = 0;
    bool cut = false;

    const auto folderFilter = [](const QFileInfo &folder) {
        return !buildfolders::isSkipped(folder.fileName());
    };
    const auto visitor = [&](const QFileInfo &file) {
        if (!codeoutline::supports(file.suffix()) || file.size() > kMaxFileBytes)
            return true;
        const QString key = normalizePath(file.absoluteFilePath());
        const qint64 stamp = file.lastModified().toMSecsSinceEpoch();
        const auto known = result.constFind(key);
        if (known != result.constEnd() && known.value().mtime == stamp) {
            seen.insert(key);
            total += known.value().syms.size();
        } else {
            QFile f(file.absoluteFilePath());
            if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
                result.remove(key);
                return true;
            }
            const QString text = QString::fromUtf8(f.readAll());
            f.close();
            FileSyms entry{stamp, codeoutline::extract(text, file.suffix())};
            total += entry.syms.size();
            result.insert(key, std::move(entry));
            seen.insert(key);
        }
        if (total < kMaxSymbols)
            return true;
        cut = true;
        return false;
    };
    // Every option off: the build-output rule of the folder filter is the only one that applies.
    vaultwalk::Options options;
    options.skipDefaultDirs = false;
    vaultwalk::walk(root, options, visitor, folderFilter);

    // A cut walk did not see every file, so nothing it missed may be taken for deleted.
    if (!cut) {
        for (auto it = result.begin(); it != result.end();) {
            if (seen.contains(it.key()))
                ++it;
            else
                it = result.erase(it);
        }
    }
    if (truncated)
        *truncated = cut;
    return result;
}
