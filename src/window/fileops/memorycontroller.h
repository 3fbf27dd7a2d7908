#pragma once

#include "window/fileops/memoryhost.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>

class AppConfig;
class DiskConflictBar;
class LocalHistory;
class QFileSystemWatcher;
class QTabWidget;
class QTimer;
class QWidget;

// A window's watcher of its open files: changes made by other programs (reload, silent merge,
// conflict bar, deleted-file box), the check before every save, autosave and the release of
// idle tabs. GUI thread only; one per window, owned by the window.
class MemoryController : public QObject
{
    Q_OBJECT

public:
    enum class DiskCheck {
        NoFileTab = 0,
        Proceed = 1,
        Reloaded = 2,
        Merged = 3,
        Conflict = 4,
        Busy = 5
    };

    struct DiskStamp
    {
        QString path;
        qint64 modified = -1; // ms since the epoch; -1 when the file does not exist
        qint64 size = -1;
        bool operator==(const DiskStamp &) const = default;
    };

    // `history` and `config` default to the process-wide ones.
    explicit MemoryController(MemoryHost *host,
                              QObject *parent = nullptr,
                              LocalHistory *history = nullptr,
                              AppConfig *config = nullptr);
    ~MemoryController() override;

    static DiskStamp stampOf(const QString &path);

    // ---- changes made outside the program
    DiskCheck checkBeforeSave(const QString &path);
    QWidget *
    findOpenTab(const QString &path, QTabWidget **tabs = nullptr, bool includeUnloaded = true);
    void watch(const QString &path);
    void forgetPath(const QString &path);
    QStringList unwatchFolder(const QString &folder);
    void compareWithDisk(const QString &path);
    void takeDiskVersion(const QString &path);
    void keepMyVersion(const QString &path);

    // ---- the window's save road: the checks and snapshots around a save
    // False (with the status message) when the file changed on the same lines or is busy.
    bool checkFileBeforeWrite(const QString &path);
    void ensureFirstSnapshot(const QString &path);
    bool snapshotBeforeSave(const QString &path);
    bool preserveDiskVersion(const QString &path);

    // ---- autosave and idle tabs
    void applyAutosaveSettings();
    bool saveView(QWidget *page, bool explicitSave);
    void onCurrentTabChanged(QWidget *newPage);
    void onTabActivated(QWidget *page);
    void setCurrentView(QWidget *page);
    void forgetView(QWidget *page);
    void trackView(QWidget *page);
    void rememberAfterSave(QWidget *page);
    // Run by the idle timer every minute.
    void releaseIdleTabs();

    // The clock of last-use times; the window keeps the default.
    void setClock(std::function<QDateTime()> clock);
    bool hasConflictBar(const QString &path) const;

private:
    void onFileChanged(const QString &path);
    void scheduleCheck(const QString &path, int delayMs);
    void runPendingChecks();
    DiskCheck checkCanvasBeforeSave(QWidget *page, const QString &path);
    void rememberStamp(const DiskStamp &stamp);
    void showConflictBar(QWidget *page, const QString &path);
    void hideConflictBar(const QString &path);
    void handleDeletedFile(const QString &path);
    QTabWidget *paneOf(QWidget *page);
    bool readDiskText(QWidget *page, const QString &path, QString *text);
    void reloadKeepingView(QWidget *page);

    void autosaveVisibleTabs();
    void releaseIdleTabsIn(QTabWidget *tabs);
    void pruneLastUsed();
    bool stampUnchanged(QWidget *page, const QString &path);
    void rememberViewStamp(QWidget *page, const QString &path);

    MemoryHost *m_host = nullptr;
    LocalHistory *m_history = nullptr;
    AppConfig *m_config = nullptr;
    QFileSystemWatcher *m_watcher = nullptr;
    QHash<QString, DiskStamp> m_stamps;
    QHash<QString, QPointer<DiskConflictBar>> m_bars;
    QSet<QString> m_deletedPrompts;
    QSet<QString> m_pendingMissing;
    QSet<QString> m_pendingChecks;
    QTimer *m_checkTimer = nullptr;

    QTimer *m_autosaveTimer = nullptr;
    QTimer *m_idleTimer = nullptr;
    QPointer<QWidget> m_current;
    QHash<QWidget *, QDateTime> m_lastUsed;
    QHash<QWidget *, DiskStamp> m_viewStamps;
    std::function<QDateTime()> m_clock;
};
