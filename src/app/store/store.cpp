#include "app/store/store.h"

#include "app/files/workspacefiles.h"
#include "app/store/apppaths.h"
#include "platform/privatefiles.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>

#include <atomic>

namespace {

const QString ProgramVersion = QStringLiteral(ORVELLE_VERSION);
const QString DatabaseFileName = QStringLiteral("orvelle.db");
const QString Driver = QStringLiteral("QSQLITE");
const QString VersionKey = QStringLiteral("appVersion");
const QString BackupFolder = QStringLiteral("backups");
const QString ReadConnectionPrefix = QStringLiteral("store-read-");
const QString BoardMarkerPrefix = QStringLiteral("quadros:");

constexpr int BackupMonths = 3;

const char *const SchemaStatements[] = {
    "CREATE TABLE IF NOT EXISTS app_setting ( key TEXT PRIMARY KEY, value TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS task_board ( path TEXT PRIMARY KEY, workspace TEXT NOT NULL, "
    "last_seen TEXT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS workspace ( id INTEGER PRIMARY KEY AUTOINCREMENT, path TEXT "
    "UNIQUE NOT NULL, name TEXT, git_enabled INTEGER NOT NULL DEFAULT 0, mcp_enabled INTEGER NOT "
    "NULL DEFAULT 0, is_project INTEGER NOT NULL DEFAULT 0, git_config TEXT, session_json TEXT, "
    "last_opened TEXT NOT NULL, created TEXT NOT NULL, pinned INTEGER NOT NULL DEFAULT 0)",
    "ALTER TABLE workspace ADD COLUMN pinned INTEGER NOT NULL DEFAULT 0",
    "CREATE TABLE IF NOT EXISTS chat_session ( id TEXT PRIMARY KEY, workspace TEXT NOT NULL, "
    "title TEXT NOT NULL, updated_at TEXT NOT NULL, session_json TEXT NOT NULL)",
    "CREATE INDEX IF NOT EXISTS idx_chat_ws ON chat_session(workspace, updated_at DESC)",
};

const char *const UpsertSetting = "INSERT INTO app_setting(key, value) VALUES(?, ?) "
                                  "ON CONFLICT(key) DO UPDATE SET value = excluded.value";

// SQLite's result codes that mean the file is not a database or is corrupt, and those
// that only mean another connection holds a lock for now.
const QString NotADatabase = QStringLiteral("26");
const QString Corrupt = QStringLiteral("11");
const QString Busy = QStringLiteral("5");
const QString Locked = QStringLiteral("6");

std::atomic<quint64> readConnectionCounter{0};

constexpr int OpenBusyTimeoutMs = 3000;
constexpr int WriteBusyTimeoutMs = 250;

Store::CorruptionHandler &corruptionHandler()
{
    static Store::CorruptionHandler handler;
    return handler;
}

QString nowStamp()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
}

// -1, 0 or 1 as `stored` is older than, equal to or newer than `current`; parts that
// are missing or not numbers count as 0.
int compareVersions(const QString &stored, const QString &current)
{
    const QStringList a = stored.split(QLatin1Char('.'));
    const QStringList b = current.split(QLatin1Char('.'));
    const qsizetype count = qMax(a.size(), b.size());
    for (qsizetype i = 0; i < count; ++i) {
        bool ok = false;
        qlonglong x = i < a.size() ? a[i].toLongLong(&ok, 10) : 0;
        if (!ok)
            x = 0;
        qlonglong y = i < b.size() ? b[i].toLongLong(&ok, 10) : 0;
        if (!ok)
            y = 0;
        if (x != y)
            return x < y ? -1 : 1;
    }
    return 0;
}

QString backupLabel(const QString &version)
{
    QString label = version;
    for (QChar &c : label) {
        const char16_t u = c.unicode();
        const bool keep = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')
                          || u == '.' || u == '_' || u == '-';
        if (!keep)
            c = QLatin1Char('_');
    }
    return label;
}

bool hasRow(QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    return q.exec(sql) && q.next();
}

QString lastComponent(const QString &key)
{
    return QFileInfo(key).fileName();
}

// Length in SQLite's characters (code points), for substr().
qsizetype sqlLength(const QString &text)
{
    return text.toUcs4().size();
}

} // namespace

Store &Store::instance()
{
    // Never destroyed: its connection must outlive every user, up to process exit.
    static Store *const store
        = new Store(apppaths::profileDir() + QLatin1Char('/') + DatabaseFileName);
    return *store;
}

Store::Store(const QString &databasePath, const QString &connectionName)
    : m_connectionName(connectionName)
    , m_path(databasePath)
{
    open();
}

Store::~Store()
{
    close();
}

QSqlDatabase Store::database() const
{
    if (m_connectionName.isEmpty())
        return {};
    return QSqlDatabase::database(m_connectionName, false);
}

void Store::open()
{
    QSqlDatabase db = QSqlDatabase::contains(m_connectionName)
                          ? QSqlDatabase::database(m_connectionName, false)
                          : QSqlDatabase::addDatabase(Driver, m_connectionName);
    privatefiles::ensureDatabaseFile(m_path);
    db.setDatabaseName(m_path);
    if (!db.open()) {
        // Reported like a damaged file: otherwise every write of the run would be lost
        // without a word.
        m_damaged = true;
        m_openError = db.lastError().text();
        qWarning("Store: não foi possível abrir %s: %s",
                 qUtf8Printable(QDir::toNativeSeparators(m_path)),
                 qUtf8Printable(m_openError));
        return;
    }
    // A lock held elsewhere gets a few seconds before it is reported; after start-up the
    // wait is short, so a write never holds the window for seconds.
    QSqlQuery(db).exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(OpenBusyTimeoutMs));

    {
        QSqlQuery probe(db);
        if (!probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
            const QSqlError error = probe.lastError();
            const QString code = error.nativeErrorCode();
            // A file that cannot be read at all (a folder, no permission, an I/O error)
            // would fail every write too; only a lock held elsewhere is let through.
            if (code == Busy || code == Locked) {
                m_locked = true;
            } else {
                m_damaged = true;
                m_openError = error.text();
                if (code != NotADatabase && code != Corrupt)
                    qWarning("Store: não foi possível ler %s: %s",
                             qUtf8Printable(QDir::toNativeSeparators(m_path)),
                             qUtf8Printable(m_openError));
            }
        }
    }
    if (m_damaged) {
        // closed before anything that writes: the file stays as it is
        db.close();
        return;
    }
    if (!m_locked) {
        QSqlQuery take(db);
        if (!take.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
            const QString code = take.lastError().nativeErrorCode();
            m_locked = code == Busy || code == Locked;
        } else {
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
        }
    }
    if (m_locked) {
        // Every write would wait and fail: read-only until the user decides.
        QSqlQuery(db).exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(WriteBusyTimeoutMs));
        m_open = true;
        m_readOnly = true;
        return;
    }

    checkVersion(db);

    if (m_versionState == Newer) {
        QSqlQuery(db).exec(QStringLiteral("PRAGMA query_only = ON"));
        m_open = true;
        m_readOnly = true;
        return;
    }

    QSqlQuery(db).exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    QSqlQuery(db).exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    for (const char *statement : SchemaStatements)
        QSqlQuery(db).exec(QLatin1String(statement));
    {
        QSqlQuery stamp(db);
        stamp.prepare(QLatin1String(UpsertSetting));
        stamp.addBindValue(VersionKey);
        stamp.addBindValue(ProgramVersion);
        stamp.exec();
    }
    pruneBackups();
    QSqlQuery(db).exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(WriteBusyTimeoutMs));
    m_open = true;
}

bool Store::retryOpen()
{
    const QString connection
        = m_connectionName.isEmpty() ? QStringLiteral("orvelle:app") : m_connectionName;
    close();
    m_connectionName = connection;
    m_locked = false;
    m_damaged = false;
    m_readOnly = false;
    m_openError.clear();
    open();
    return m_open && !m_readOnly;
}

void Store::setCorruptionHandler(CorruptionHandler handler)
{
    corruptionHandler() = std::move(handler);
}

void Store::checkVersion(QSqlDatabase &db)
{
    {
        QSqlQuery q(db);
        if (q.prepare(QStringLiteral("SELECT value FROM app_setting WHERE key = ?"))) {
            q.addBindValue(VersionKey);
            if (q.exec() && q.next())
                m_storedVersion = q.value(0).toString();
        }
    }
    if (m_storedVersion.isEmpty()) {
        const bool hasData = hasRow(db, QStringLiteral("SELECT 1 FROM app_setting LIMIT 1"))
                             || hasRow(db, QStringLiteral("SELECT 1 FROM workspace LIMIT 1"));
        if (hasData) {
            m_versionState = Older;
            backup(QStringLiteral("pre-0.2"));
        } else {
            m_versionState = Fresh;
        }
        return;
    }
    const int order = compareVersions(m_storedVersion, ProgramVersion);
    if (order < 0) {
        m_versionState = Older;
        backup(m_storedVersion);
    } else if (order > 0) {
        m_versionState = Newer;
    } else {
        m_versionState = Same;
    }
}

bool Store::backup(const QString &label)
{
    if (m_path.isEmpty() || !QFileInfo::exists(m_path))
        return false;
    QSqlQuery(database()).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    const QDir folder = QFileInfo(m_path).dir();
    if (!folder.mkpath(BackupFolder))
        return false;
    const QString name = QStringLiteral("orvelle-v") + backupLabel(label) + QLatin1Char('-')
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"))
                         + QStringLiteral(".db");
    const QString target = folder.filePath(BackupFolder + QLatin1Char('/') + name);
    if (QFileInfo::exists(target))
        QFile::remove(target);
    return QFile::copy(m_path, target);
}

void Store::pruneBackups()
{
    const QDir folder(QFileInfo(m_path).dir().filePath(BackupFolder));
    if (!folder.exists())
        return;
    const QDateTime cutoff = QDateTime::currentDateTime().addMonths(-BackupMonths);
    const QFileInfoList files
        = folder.entryInfoList({QStringLiteral("orvelle-*.db")}, QDir::Files | QDir::Hidden);
    for (const QFileInfo &file : files) {
        if (file.lastModified() < cutoff)
            QFile::remove(file.absoluteFilePath());
    }
}

void Store::checkpoint()
{
    if (!m_open)
        return;
    QSqlQuery(database()).exec(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
}

void Store::close()
{
    if (m_connectionName.isEmpty())
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName.clear();
    m_open = false;
}

bool Store::execLogged(QSqlQuery &query, const char *label)
{
    if (query.exec())
        return true;
    const QString line = QStringLiteral("Store: falha ao gravar ( ") + QLatin1String(label)
                         + QStringLiteral(" ): ") + query.lastError().text();
    qWarning("%s", line.toLocal8Bit().constData());
    const QString code = query.lastError().nativeErrorCode();
    if ((code == Corrupt || code == NotADatabase) && corruptionHandler()) {
        // Later, on the GUI thread: the handler shows a dialog, the caller is mid-write.
        QTimer::singleShot(0, qApp, [] {
            if (corruptionHandler())
                corruptionHandler()();
        });
    }
    return false;
}

// ---- key-value settings

QVariant Store::value(const QString &key, const QVariant &defaultValue) const
{
    if (!m_open)
        return defaultValue;
    QSqlQuery q(database());
    q.prepare(QStringLiteral("SELECT value FROM app_setting WHERE key = ?"));
    q.addBindValue(key);
    if (q.exec() && q.next())
        return QVariant(q.value(0).toString());
    return defaultValue;
}

void Store::setValue(const QString &key, const QVariant &value)
{
    if (!writable())
        return;
    QString text = value.toString();
    if (text.isNull())
        text = QLatin1String(""); // the column is NOT NULL, and a null text binds as NULL
    QSqlQuery q(database());
    q.prepare(QLatin1String(UpsertSetting));
    q.addBindValue(key);
    q.addBindValue(text);
    execLogged(q, "app_setting");
}

bool Store::contains(const QString &key) const
{
    if (!m_open)
        return false;
    QSqlQuery q(database());
    q.prepare(QStringLiteral("SELECT 1 FROM app_setting WHERE key = ?"));
    q.addBindValue(key);
    return q.exec() && q.next();
}

QStringList Store::keys() const
{
    QStringList result;
    if (!m_open)
        return result;
    QSqlQuery q(database());
    if (q.exec(QStringLiteral("SELECT key FROM app_setting"))) {
        while (q.next())
            result << q.value(0).toString();
    }
    return result;
}

void Store::setStringList(const QString &key, const QStringList &list)
{
    const QByteArray json
        = QJsonDocument(QJsonArray::fromStringList(list)).toJson(QJsonDocument::Compact);
    setValue(key, QString::fromUtf8(json));
}

QStringList Store::stringList(const QString &key) const
{
    QStringList result;
    if (!m_open)
        return result;
    QSqlQuery q(database());
    q.prepare(QStringLiteral("SELECT value FROM app_setting WHERE key = ?"));
    q.addBindValue(key);
    if (!q.exec() || !q.next())
        return result;
    const QJsonDocument doc = QJsonDocument::fromJson(q.value(0).toString().toUtf8());
    if (!doc.isArray())
        return result;
    const QJsonArray array = doc.array();
    for (const QJsonValue &element : array)
        result << element.toString();
    return result;
}

QMap<QString, QString> Store::valueFromAnyThread(const QStringList &keys)
{
    QMap<QString, QString> result;
    const QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() == app->thread()) {
        Store &store = instance();
        for (const QString &key : keys) {
            const QVariant v = store.value(key);
            if (v.isValid())
                result.insert(key, v.toString());
        }
        return result;
    }

    // Never the GUI thread's connection: each call reads through one of its own.
    const QString name = ReadConnectionPrefix + QString::number(readConnectionCounter++);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(Driver, name);
        db.setDatabaseName(apppaths::profileDir() + QLatin1Char('/') + DatabaseFileName);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=2000"));
        if (db.open()) {
            {
                QSqlQuery q(db);
                if (q.prepare(QStringLiteral("SELECT value FROM app_setting WHERE key = ?"))) {
                    for (const QString &key : keys) {
                        q.addBindValue(key);
                        if (q.exec() && q.next())
                            result.insert(key, q.value(0).toString());
                        q.finish();
                    }
                }
            }
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

quint64 Store::readConnectionsOpened()
{
    return readConnectionCounter.load();
}

QString Store::workspaceKey(const QString &path)
{
    if (path.isEmpty())
        return {};
    QString absolute = legacyKey(path);
    const QString real = workspacefiles::realPath(absolute);
    if (!real.isEmpty())
        return real;
    if (absolute.size() > 1 && absolute[1] == QLatin1Char(':'))
        absolute[0] = absolute[0].toUpper();
    return absolute;
}

QString Store::legacyKey(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QString given = QDir::fromNativeSeparators(path);
    return QDir::cleanPath(QDir::fromNativeSeparators(QFileInfo(given).absoluteFilePath()));
}

QStringList Store::folderKeyPrefixes()
{
    return {
        QStringLiteral("aiWorktree:"),
        QStringLiteral("aiWorktreePref:"),
        QStringLiteral("checkpoints:"),
        QStringLiteral("gitAutomation:"),
        QStringLiteral("zucAiAccess:"),
        QStringLiteral("zucMaster:"),
        QStringLiteral("zucPin:"),
        QStringLiteral("zuhAiAccess:"),
        QStringLiteral("zusAiAccess:"),
        QStringLiteral("noteResurface:"),
        QStringLiteral("reviewComments:"),
        QStringLiteral("workspaceCodeTheme:"),
        QStringLiteral("workspaceColor:"),
        QStringLiteral("workspaceDailyRoot:"),
        QStringLiteral("workspaceMdTheme:"),
        QStringLiteral("workspaceNestedHandled:"),
        QStringLiteral("workspaceNestedSeen:"),
        QStringLiteral("workspaceNoInherit:"),
        QStringLiteral("workspaceQuickTask:"),
        QStringLiteral("workspaceTheme:"),
    };
}

void Store::removeFolderKeys(const QString &workspaceKey)
{
    if (!writable() || workspaceKey.isEmpty())
        return;
    QStringList candidates{workspaceKey};
    const QString canonical = QFileInfo(workspaceKey).canonicalFilePath();
    if (!canonical.isEmpty() && canonical != workspaceKey)
        candidates << canonical;
    QSqlQuery q(database());
    q.prepare(QStringLiteral("DELETE FROM app_setting WHERE key = ?"));
    for (const QString &prefix : folderKeyPrefixes()) {
        for (const QString &candidate : std::as_const(candidates)) {
            q.addBindValue(prefix + candidate);
            q.exec();
        }
    }
}

// ---- workspaces

void Store::ensureWorkspace(const QString &path)
{
    migrateLegacyKeys(path);
    if (!writable())
        return;
    const QString key = workspaceKey(path);
    if (key.isEmpty())
        return;
    const QString now = nowStamp();
    QSqlQuery q(database());
    q.prepare(QStringLiteral("INSERT INTO workspace(path, name, last_opened, created) "
                             "VALUES(?, ?, ?, ?) ON CONFLICT(path) DO NOTHING"));
    q.addBindValue(key);
    q.addBindValue(lastComponent(key));
    q.addBindValue(now);
    q.addBindValue(now);
    execLogged(q, "workspace/ensureRow");
}

void Store::touchWorkspace(const QString &path)
{
    ensureWorkspace(path);
    if (!writable())
        return;
    QSqlQuery q(database());
    q.prepare(QStringLiteral("UPDATE workspace SET last_opened = ? WHERE path = ?"));
    q.addBindValue(nowStamp());
    q.addBindValue(workspaceKey(path));
    execLogged(q, "workspace/touch");
}

bool Store::renameWorkspace(const QString &oldPath, const QString &newPath)
{
    if (!writable())
        return false;
    const QString oldKey = workspaceKey(oldPath);
    const QString newKey = workspaceKey(newPath);
    if (oldKey.isEmpty() || newKey.isEmpty() || oldKey == newKey)
        return false;

    // The row, its boards, conversations and per-folder keys move together or not at
    // all, so that a failure half-way leaves nothing behind under the old key.
    QSqlDatabase db = database();
    if (!db.transaction())
        return false;
    auto fail = [&db] {
        db.rollback();
        return false;
    };

    QSqlQuery row(db);
    row.prepare(QStringLiteral("UPDATE workspace SET path = ?, name = ? WHERE path = ?"));
    row.addBindValue(newKey);
    row.addBindValue(lastComponent(newKey));
    row.addBindValue(oldKey);
    if (!execLogged(row, "workspace/rename") || row.numRowsAffected() < 1)
        return fail();

    QSqlQuery boards(db);
    boards.prepare(QStringLiteral("UPDATE task_board SET workspace = ? WHERE workspace = ?"));
    boards.addBindValue(newKey);
    boards.addBindValue(oldKey);
    if (!execLogged(boards, "workspace/rename"))
        return fail();

    // boards kept inside the moved folder move with it
    const QString oldPrefix
        = oldKey.endsWith(QLatin1Char('/')) ? oldKey : oldKey + QLatin1Char('/');
    QSqlQuery boardPaths(db);
    boardPaths.prepare(
        QStringLiteral("UPDATE OR REPLACE task_board SET path = ? || substr(path, ?) "
                       "WHERE path = ? OR substr(path, 1, ?) = ?"));
    boardPaths.addBindValue(newKey);
    boardPaths.addBindValue(sqlLength(oldKey) + 1);
    boardPaths.addBindValue(oldKey);
    boardPaths.addBindValue(sqlLength(oldPrefix));
    boardPaths.addBindValue(oldPrefix);
    if (!execLogged(boardPaths, "workspace/rename"))
        return fail();

    QSqlQuery chats(db);
    chats.prepare(QStringLiteral("UPDATE chat_session SET workspace = ? WHERE workspace = ?"));
    chats.addBindValue(newKey);
    chats.addBindValue(oldKey);
    if (!execLogged(chats, "workspace/rename"))
        return fail();

    QSqlQuery keys(db);
    keys.prepare(QStringLiteral("UPDATE OR REPLACE app_setting SET key = ? WHERE key = ?"));
    for (const QString &prefix : folderKeyPrefixes()) {
        keys.addBindValue(prefix + newKey);
        keys.addBindValue(prefix + oldKey);
        if (!execLogged(keys, "workspace/rename"))
            return fail();
    }

    if (!db.commit())
        return fail();
    return true;
}

void Store::removeWorkspaceRows(const QString &key)
{
    QSqlQuery q(database());
    q.prepare(QStringLiteral("DELETE FROM task_board WHERE workspace = ?"));
    q.addBindValue(key);
    q.exec();
    q.prepare(QStringLiteral("DELETE FROM chat_session WHERE workspace = ?"));
    q.addBindValue(key);
    q.exec();
}

void Store::forgetWorkspace(const QString &path)
{
    if (!writable())
        return;
    const QString key = workspaceKey(path);
    {
        QSqlQuery q(database());
        q.prepare(QStringLiteral("DELETE FROM workspace WHERE path = ?"));
        q.addBindValue(key);
        q.exec();
    }
    removeWorkspaceRows(key);
    removeFolderKeys(key);
    const QString legacy = legacyKey(path);
    if (legacy != key)
        removeFolderKeys(legacy);
}

void Store::removeWorkspace(const QString &path)
{
    if (!writable())
        return;
    QSqlQuery q(database());
    q.prepare(QStringLiteral("DELETE FROM workspace WHERE path = ?"));
    q.addBindValue(workspaceKey(path));
    execLogged(q, "workspace/remove");
}

void Store::pruneStaleWorkspaces(int months)
{
    if (!writable())
        return;
    const QString cutoff = QDateTime::currentDateTimeUtc().addMonths(-months).toString(Qt::ISODate);
    QStringList stale;
    {
        QSqlQuery q(database());
        q.prepare(
            QStringLiteral("SELECT path FROM workspace WHERE is_project = 0 AND last_opened < ?"));
        q.addBindValue(cutoff);
        if (q.exec()) {
            while (q.next())
                stale << q.value(0).toString();
        }
        q.prepare(QStringLiteral("DELETE FROM workspace WHERE is_project = 0 AND last_opened < ?"));
        q.addBindValue(cutoff);
        q.exec();
    }
    for (const QString &key : std::as_const(stale)) {
        removeWorkspaceRows(key);
        removeFolderKeys(key);
    }
}

QList<Store::RecentWorkspace> Store::recentWorkspaces(unsigned limit) const
{
    QList<RecentWorkspace> result;
    if (!m_open)
        return result;
    QSqlQuery q(database());
    q.prepare(QStringLiteral("SELECT path, name, git_enabled, mcp_enabled, pinned FROM workspace "
                             "ORDER BY pinned DESC, last_opened DESC LIMIT ?"));
    q.addBindValue(qlonglong(limit));
    if (q.exec()) {
        while (q.next()) {
            RecentWorkspace w;
            w.path = q.value(0).toString();
            w.name = q.value(1).toString();
            w.gitEnabled = q.value(2).toLongLong() != 0;
            w.mcpEnabled = q.value(3).toLongLong() != 0;
            w.pinned = q.value(4).toLongLong() != 0;
            result << w;
        }
    }
    return result;
}

QStringList Store::recentWorkspacePaths(unsigned limit) const
{
    QStringList result;
    if (!m_open)
        return result;
    QSqlQuery q(database());
    q.prepare(QStringLiteral("SELECT path FROM workspace ORDER BY last_opened DESC LIMIT ?"));
    q.addBindValue(qlonglong(limit));
    if (q.exec()) {
        while (q.next())
            result << q.value(0).toString();
    }
    return result;
}

bool Store::gitEnabled(const QString &path)
{
    migrateLegacyKeys(path);
    if (!m_open)
        return false;
    QSqlQuery q(database());
    q.prepare(QStringLiteral("SELECT git_enabled FROM workspace WHERE path = ?"));
    q.addBindValue(workspaceKey(path));
    return q.exec() && q.next() && q.value(0).toLongLong() != 0;
}

bool Store::mcpEnabled(const QString &path)
{
    migrateLegacyKeys(path);
    if (!m_open)
        return false;
    QSqlQuery q(database());
    q.prepare(QStringLiteral("SELECT mcp_enabled FROM workspace WHERE path = ?"));
    q.addBindValue(workspaceKey(path));
    return q.exec() && q.next() && q.value(0).toLongLong() != 0;
}

void Store::setGitEnabled(const QString &path, bool on)
{
    ensureWorkspace(path);
    if (!writable())
        return;
    QSqlQuery q(database());
    q.prepare(QStringLiteral(
        "UPDATE workspace SET git_enabled = ?, is_project = (? OR mcp_enabled) WHERE path = ?"));
    q.addBindValue(on ? 1 : 0);
    q.addBindValue(on ? 1 : 0);
    q.addBindValue(workspaceKey(path));
    execLogged(q, "workspace/git_enabled");
}

void Store::setMcpEnabled(const QString &path, bool on)
{
    ensureWorkspace(path);
    if (!writable())
        return;
    QSqlQuery q(database());
    q.prepare(QStringLiteral(
        "UPDATE workspace SET mcp_enabled = ?, is_project = (git_enabled OR ?) WHERE path = ?"));
    q.addBindValue(on ? 1 : 0);
    q.addBindValue(on ? 1 : 0);
    q.addBindValue(workspaceKey(path));
    execLogged(q, "workspace/mcp_enabled");
}

void Store::setPinned(const QString &path, bool on)
{
    if (!writable())
        return;
    QSqlQuery q(database());
    q.prepare(QStringLiteral("UPDATE workspace SET pinned = ? WHERE path = ?"));
    q.addBindValue(on ? 1 : 0);
    q.addBindValue(workspaceKey(path));
    execLogged(q, "workspace/pinned");
}

QString Store::workspaceSession(const QString &path)
{
    migrateLegacyKeys(path);
    if (!m_open)
        return {};
    QSqlQuery q(database());
    q.prepare(QStringLiteral("SELECT session_json FROM workspace WHERE path = ?"));
    q.addBindValue(workspaceKey(path));
    if (q.exec() && q.next())
        return q.value(0).toString();
    return {};
}

void Store::setWorkspaceSession(const QString &path, const QString &sessionJson)
{
    ensureWorkspace(path);
    if (!writable())
        return;
    QSqlQuery q(database());
    q.prepare(QStringLiteral("UPDATE workspace SET session_json = ? WHERE path = ?"));
    q.addBindValue(sessionJson.isEmpty() ? QVariant(QMetaType::fromType<QString>()) : sessionJson);
    q.addBindValue(workspaceKey(path));
    execLogged(q, "workspace/session");
}

// ---- task boards

void Store::rememberTaskBoard(const QString &boardPath, const QString &workspacePath)
{
    if (!writable())
        return;
    QSqlQuery q(database());
    q.prepare(QStringLiteral("INSERT INTO task_board(path, workspace, last_seen) VALUES(?, ?, ?) "
                             "ON CONFLICT(path) DO UPDATE SET workspace = excluded.workspace, "
                             "last_seen = excluded.last_seen"));
    q.addBindValue(workspaceKey(boardPath));
    q.addBindValue(workspaceKey(workspacePath));
    q.addBindValue(nowStamp());
    execLogged(q, "task_board");
}

QStringList Store::taskBoards(const QString &workspacePath)
{
    migrateLegacyKeys(workspacePath);
    QStringList result;
    if (!m_open)
        return result;
    QStringList stale;
    {
        QSqlQuery q(database());
        q.prepare(QStringLiteral(
            "SELECT path FROM task_board WHERE workspace = ? ORDER BY last_seen DESC"));
        q.addBindValue(workspaceKey(workspacePath));
        if (q.exec()) {
            while (q.next()) {
                const QString path = q.value(0).toString();
                if (QFileInfo(path).isDir())
                    result << path;
                else
                    stale << path;
            }
        }
    }
    if (!stale.isEmpty() && writable()) {
        QSqlQuery q(database());
        q.prepare(QStringLiteral("DELETE FROM task_board WHERE path = ?"));
        for (const QString &path : std::as_const(stale)) {
            q.addBindValue(path);
            q.exec();
        }
    }
    return result;
}

// ---- chat sessions

void Store::saveChatSession(const QString &id,
                            const QString &workspacePath,
                            const QString &title,
                            const QString &sessionJson,
                            int keep)
{
    if (!writable() || id.isEmpty())
        return;
    const QString key = workspaceKey(workspacePath);
    QSqlQuery q(database());
    q.prepare(QStringLiteral(
        "INSERT INTO chat_session(id, workspace, title, updated_at, session_json) "
        "VALUES(?, ?, ?, ?, ?) ON CONFLICT(id) DO UPDATE SET title = excluded.title, "
        "updated_at = excluded.updated_at, session_json = excluded.session_json"));
    q.addBindValue(id);
    q.addBindValue(key);
    q.addBindValue(title.isNull() ? QLatin1String("") : title);
    q.addBindValue(nowStamp());
    q.addBindValue(sessionJson.isNull() ? QLatin1String("") : sessionJson);
    execLogged(q, "chat_session");
    if (keep > 0) {
        QSqlQuery trim(database());
        trim.prepare(QStringLiteral(
            "DELETE FROM chat_session WHERE workspace = ? AND id NOT IN ( SELECT id FROM "
            "chat_session WHERE workspace = ? ORDER BY updated_at DESC LIMIT ?)"));
        trim.addBindValue(key);
        trim.addBindValue(key);
        trim.addBindValue(keep);
        trim.exec();
    }
}

QString Store::chatSession(const QString &id) const
{
    if (!m_open)
        return {};
    QSqlQuery q(database());
    q.prepare(QStringLiteral("SELECT session_json FROM chat_session WHERE id = ?"));
    q.addBindValue(id);
    if (q.exec() && q.next())
        return q.value(0).toString();
    return {};
}

QList<Store::ChatSessionEntry> Store::chatSessions(const QString &workspacePath, unsigned limit)
{
    migrateLegacyKeys(workspacePath);
    QList<ChatSessionEntry> result;
    if (!m_open)
        return result;
    QSqlQuery q(database());
    q.prepare(QStringLiteral("SELECT id, title, updated_at FROM chat_session WHERE workspace = ? "
                             "ORDER BY updated_at DESC LIMIT ?"));
    q.addBindValue(workspaceKey(workspacePath));
    q.addBindValue(qlonglong(limit));
    if (q.exec()) {
        while (q.next())
            result << ChatSessionEntry{
                q.value(0).toString(), q.value(1).toString(), q.value(2).toString()};
    }
    return result;
}

void Store::removeChatSession(const QString &id)
{
    if (!writable())
        return;
    QSqlQuery q(database());
    q.prepare(QStringLiteral("DELETE FROM chat_session WHERE id = ?"));
    q.addBindValue(id);
    q.exec();
}

// ---- legacy keys

void Store::migrateLegacyKeys(const QString &path)
{
    if (path.isEmpty() || !writable())
        return;
    const QString key = workspaceKey(path);
    const QString legacy = legacyKey(path);
    QSqlDatabase db = database();

    if (legacy != key && !m_migratedKeys.contains(legacy)) {
        m_migratedKeys.insert(legacy);
        QSqlQuery q(db);
        q.prepare(QStringLiteral("UPDATE OR IGNORE workspace SET path = ? WHERE path = ?"));
        q.addBindValue(key);
        q.addBindValue(legacy);
        q.exec();
        q.prepare(QStringLiteral(
            "UPDATE workspace SET "
            "git_enabled = MAX(git_enabled, COALESCE((SELECT git_enabled FROM workspace WHERE "
            "path = ?), 0)), "
            "mcp_enabled = MAX(mcp_enabled, COALESCE((SELECT mcp_enabled FROM workspace WHERE "
            "path = ?), 0)), "
            "is_project = MAX(is_project, COALESCE((SELECT is_project FROM workspace WHERE path "
            "= ?), 0)), "
            "pinned = MAX(pinned, COALESCE((SELECT pinned FROM workspace WHERE path = ?), 0)), "
            "session_json = COALESCE(session_json, (SELECT session_json FROM workspace WHERE "
            "path = ?)) WHERE path = ?"));
        for (int i = 0; i < 5; ++i)
            q.addBindValue(legacy);
        q.addBindValue(key);
        q.exec();
        q.prepare(QStringLiteral("DELETE FROM workspace WHERE path = ?"));
        q.addBindValue(legacy);
        q.exec();
        q.prepare(QStringLiteral("UPDATE task_board SET workspace = ? WHERE workspace = ?"));
        q.addBindValue(key);
        q.addBindValue(legacy);
        q.exec();
        q.prepare(QStringLiteral("UPDATE chat_session SET workspace = ? WHERE workspace = ?"));
        q.addBindValue(key);
        q.addBindValue(legacy);
        q.exec();
    }

    const QString marker = BoardMarkerPrefix + legacy;
    if (m_migratedKeys.contains(marker))
        return;
    m_migratedKeys.insert(marker);
    QStringList boards;
    {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT path FROM task_board WHERE workspace = ?"));
        q.addBindValue(key);
        if (q.exec()) {
            while (q.next())
                boards << q.value(0).toString();
        }
    }
    QSqlQuery move(db);
    QSqlQuery drop(db);
    move.prepare(QStringLiteral("UPDATE OR IGNORE task_board SET path = ? WHERE path = ?"));
    drop.prepare(QStringLiteral("DELETE FROM task_board WHERE path = ?"));
    for (const QString &board : std::as_const(boards)) {
        const QString boardKey = workspaceKey(board);
        if (boardKey == board)
            continue;
        move.addBindValue(boardKey);
        move.addBindValue(board);
        move.exec();
        drop.addBindValue(board);
        drop.exec();
    }
}
