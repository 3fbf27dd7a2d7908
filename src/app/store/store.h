#pragma once

#include <functional>

#include <QList>
#include <QMap>
#include <QSet>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlQuery;

// The settings database: one SQLite file "orvelle.db" in the profile folder holding
// the key-value settings, the known workspace folders, the task boards seen in them
// and the saved AI conversations. One process-wide object used on the GUI thread;
// worker threads read only through valueFromAnyThread().
class Store
{
public:
    enum VersionState {
        Same = 0,  // written by this version
        Fresh = 1, // no version and no data
        Older = 2, // an older version, or data without a version (backed up)
        Newer = 3, // a newer version: opened read-only
    };

    struct RecentWorkspace
    {
        QString path; // the workspace key
        QString name;
        bool gitEnabled = false;
        bool mcpEnabled = false;
        bool pinned = false;
    };

    struct ChatSessionEntry
    {
        QString id;
        QString title;
        QString updatedAt;
    };

    // The process-wide store on the profile's "orvelle.db", opened on the first call.
    static Store &instance();

    // Opens the database file at `databasePath` under the given connection name. The
    // process-wide instance uses the profile's file and "orvelle:app"; tests open files
    // of their own.
    explicit Store(const QString &databasePath,
                   const QString &connectionName = QStringLiteral("orvelle:app"));
    ~Store();
    Store(const Store &) = delete;
    Store &operator=(const Store &) = delete;

    bool isOpen() const { return m_open; }
    bool isReadOnly() const { return m_readOnly; }
    // True for a file that is not a database or is corrupt, and also for a database
    // that could not be opened at all: in both cases nothing would be saved this run.
    bool isDamaged() const { return m_damaged; }
    // True when another program holds a lock on the file: the store is then read-only
    // until `retryOpen` finds the file free.
    bool isLocked() const { return m_locked; }
    // Opens the file again (after the user waited for a lock to go); true when writable.
    bool retryOpen();
    // Saves nothing more this run; reads still work where the file allows.
    void setReadOnly() { m_readOnly = true; }
    // Copies the file into "backups" beside it, under the given label.
    bool backupAs(const QString &label) { return backup(label); }

    // Called on the GUI thread when a write finds the file corrupt (SQLite codes 11 and 26).
    using CorruptionHandler = std::function<void()>;
    static void setCorruptionHandler(CorruptionHandler handler);
    // The driver's message when opening failed or found damage; empty otherwise.
    QString openError() const { return m_openError; }
    VersionState versionState() const { return m_versionState; }
    QString storedVersion() const { return m_storedVersion; }
    QString path() const { return m_path; }
    QSqlDatabase database() const;

    void checkpoint();
    void close();

    // Runs a prepared query; on failure logs "Store: falha ao gravar ( label ): ...".
    static bool execLogged(QSqlQuery &query, const char *label);

    // Key-value settings.
    QVariant value(const QString &key, const QVariant &defaultValue = QVariant()) const;
    void setValue(const QString &key, const QVariant &value);
    bool contains(const QString &key) const;
    QStringList keys() const;
    void setStringList(const QString &key, const QStringList &list);
    QStringList stringList(const QString &key) const;

    // Reads the keys found from any thread; off the GUI thread through a read-only
    // connection of its own ("store-read-N") that is removed before returning.
    static QMap<QString, QString> valueFromAnyThread(const QStringList &keys);
    // How many such worker connections have been opened in this process.
    static quint64 readConnectionsOpened();

    // The normalised key of a folder: its real path when it exists, else its clean
    // absolute path (drive letter in upper case).
    static QString workspaceKey(const QString &path);
    // The plain absolute spelling older versions used as key.
    static QString legacyKey(const QString &path);
    static QStringList folderKeyPrefixes();
    void removeFolderKeys(const QString &workspaceKey);

    // Workspaces.
    void ensureWorkspace(const QString &path);
    void touchWorkspace(const QString &path);
    // Moves the row with its task boards, conversations and per-folder keys in one
    // transaction; false (and nothing changed) when the old folder has no row or the
    // new one has a row already.
    bool renameWorkspace(const QString &oldPath, const QString &newPath);
    void forgetWorkspace(const QString &path);
    // Drops the workspace's row alone (its saved tabs and switches go with it); the folder's
    // task boards, conversations and keys stay.
    void removeWorkspace(const QString &path);
    void pruneStaleWorkspaces(int months);
    QList<RecentWorkspace> recentWorkspaces(unsigned limit) const;
    QStringList recentWorkspacePaths(unsigned limit) const;
    bool gitEnabled(const QString &path);
    bool mcpEnabled(const QString &path);
    void setGitEnabled(const QString &path, bool on);
    void setMcpEnabled(const QString &path, bool on);
    void setPinned(const QString &path, bool on);
    QString workspaceSession(const QString &path);
    void setWorkspaceSession(const QString &path, const QString &sessionJson);

    // Task boards.
    void rememberTaskBoard(const QString &boardPath, const QString &workspacePath);
    QStringList taskBoards(const QString &workspacePath);

    // AI chat conversations.
    void saveChatSession(const QString &id,
                         const QString &workspacePath,
                         const QString &title,
                         const QString &sessionJson,
                         int keep);
    QString chatSession(const QString &id) const;
    QList<ChatSessionEntry> chatSessions(const QString &workspacePath, unsigned limit);
    void removeChatSession(const QString &id);

    void migrateLegacyKeys(const QString &path);

private:
    void open();
    void checkVersion(QSqlDatabase &db);
    bool backup(const QString &label);
    void pruneBackups();
    bool writable() const { return m_open && !m_readOnly; }
    void removeWorkspaceRows(const QString &key);

    QSet<QString> m_migratedKeys;
    QString m_connectionName;
    QString m_path;
    QString m_openError;
    bool m_open = false;
    bool m_readOnly = false;
    bool m_damaged = false;
    bool m_locked = false;
    VersionState m_versionState = Fresh;
    QString m_storedVersion;
};
