#pragma once

#include "codeintel/symbols/codeoutline.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

// The outline symbols of every code file under a window's root folder, built by one walk
// the first time a question needs them and refreshed in the background after saves.
// Used on the GUI thread only; questions asked during a rescan get the previous data.
class ProjectSymbolIndex
{
public:
    struct FileSyms
    {
        qint64 mtime = 0; // milliseconds since the epoch, as read when parsed
        QList<codeoutline::Symbol> syms;
    };
    struct Hit
    {
        QString name;
        QString path;    // normalized absolute path
        QString relPath; // relative to the root
        int line = 0;    // 0-based
    };
    using Files = QHash<QString, FileSyms>;

    static constexpr qint64 kMaxFileBytes = 2097152;
    static constexpr int kMaxSymbols = 50000;

    ProjectSymbolIndex();
    ~ProjectSymbolIndex();
    ProjectSymbolIndex(const ProjectSymbolIndex &) = delete;
    ProjectSymbolIndex &operator=(const ProjectSymbolIndex &) = delete;

    void setRoot(const QString &folder);
    QString root() const { return m_root; }
    // Blocks only when the root was never scanned; stale data starts a background rescan.
    void ensureBuilt();
    // Starts a background rescan unless one runs; calls the callback once the data is current.
    void warm(std::function<void()> callback);
    // A file was saved: the data no longer reflects the folder.
    void markStale();

    bool isReady() const { return m_ready; }
    bool isBuilt() const { return m_built; }
    bool isTruncated() const { return m_truncated; }
    bool isScanning() const { return m_scanning; }

    QList<Hit> allSymbols();
    QList<Hit> currentSymbols() const;
    QList<Hit> definitions(const QString &name);
    QStringList symbolNames(int limit);

    // Runs on any thread and touches no member: reuses the entries whose file did not change.
    static Files scanTree(const QString &root, const Files &previous, bool *truncated);
    static QString normalizePath(const QString &path);

private:
    void applyResult(qint64 generation, const Files &files, bool truncated);
    void callWaiters();
    Hit hitOf(const QString &path, const codeoutline::Symbol &symbol) const;

    QString m_root;
    Files m_files;
    bool m_ready = false;
    bool m_built = false;
    bool m_truncated = false;
    bool m_scanning = false;
    // A save while a scan runs: its result may miss the saved text, so it must not count
    // as current.
    bool m_changedSinceScanStart = false;
    qint64 m_generation = 0;
    QList<std::function<void()>> m_waiters;
    std::shared_ptr<bool> m_alive;
};
