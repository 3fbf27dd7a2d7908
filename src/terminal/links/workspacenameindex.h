#pragma once

#include <QElapsedTimer>
#include <QHash>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <optional>

// Every file of a workspace by its lower-cased name, built on a background thread, so that a
// bare file name printed in a terminal can be found without waiting.
class WorkspaceNameIndex
{
public:
    using Names = QHash<QString, QStringList>;

    static constexpr int maxFiles = 60000;
    static constexpr qint64 maxAgeMs = 14999;

    WorkspaceNameIndex();
    ~WorkspaceNameIndex();
    WorkspaceNameIndex(const WorkspaceNameIndex &) = delete;
    WorkspaceNameIndex &operator=(const WorkspaceNameIndex &) = delete;

    void setRoot(const QString &folder);
    QString root() const { return m_root; }
    // The paths of every file of that name (case ignored); never waits: empty while the
    // first scan of the root runs, the previous result while a refresh runs.
    QStringList lookup(const QString &fileName);
    void startScan();
    bool isReady() const { return m_ready; }
    bool isScanning() const { return m_scanning; }

    static Names scan(const QString &root);
    // Among files of one name, the one whose folder shares the most leading components with
    // the preferred folder; then the shortest path; then the first.
    static QString bestMatch(const QStringList &paths, const QString &preferredFolder);
    static QString normalise(const QString &path);

private:
    QString m_root;
    std::optional<Names> m_names;
    QElapsedTimer m_age;
    bool m_ready = false;
    bool m_scanning = false;
    quint64 m_generation = 0;
    std::shared_ptr<std::atomic<bool>> m_alive;
};
