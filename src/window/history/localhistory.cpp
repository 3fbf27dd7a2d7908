#include "window/history/localhistory.h"

#include "app/store/apppaths.h"
#include "app/text/textcodec.h"
#include "platform/pathcase.h"
#include "platform/privatefiles.h"
#include "app/files/filekind.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QSqlQuery>
#include <QVariant>

#include <atomic>

namespace {

const QString Driver = QStringLiteral("QSQLITE");
const QString FileName = QStringLiteral("localhistory.db");
std::atomic<quint64> connectionCounter{0};

QString toLf(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// Keys fold case only where the file system does; on Linux "A.md" and "a.md" are two files.
QString foldCase(const QString &path)
{
    return pathcase::sensitivity() == Qt::CaseInsensitive ? path.toCaseFolded() : path;
}

QString pathColumn(const QString &path)
{
    return QDir::fromNativeSeparators(QFileInfo(path).absoluteFilePath());
}

// qUncompress gives an empty array both for an empty text and for damaged data; the
// stored length header tells them apart.
bool uncompress(const QByteArray &blob, QByteArray *out)
{
    if (blob.size() < 4)
        return false;
    const quint32 expected = (quint32(uchar(blob[0])) << 24) | (quint32(uchar(blob[1])) << 16)
                             | (quint32(uchar(blob[2])) << 8) | quint32(uchar(blob[3]));
    if (expected == 0) {
        out->clear();
        return true;
    }
    *out = qUncompress(blob);
    return !out->isEmpty();
}

} // namespace

LocalHistory::LocalHistory(const QString &databasePath)
    : m_connectionName(QStringLiteral("localhistory_%1").arg(connectionCounter.fetch_add(1)))
{
    const QString file = databasePath.isEmpty()
                             ? apppaths::profileDir() + QLatin1Char('/') + FileName
                             : databasePath;
    QSqlDatabase db = QSqlDatabase::addDatabase(Driver, m_connectionName);
    privatefiles::ensureDatabaseFile(file);
    db.setDatabaseName(file);
    if (!db.open())
        return;
    QSqlQuery q(db);
    q.exec(QStringLiteral("PRAGMA busy_timeout = 3000"));
    q.exec(QStringLiteral("PRAGMA journal_mode = WAL"));
    q.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    migrate();
    m_open = true;
}

LocalHistory::~LocalHistory()
{
    if (QCoreApplication::instance())
        close();
}

namespace {
LocalHistory *g_instance = nullptr;
}

LocalHistory &LocalHistory::instance()
{
    static LocalHistory store;
    g_instance = &store;
    return store;
}

void LocalHistory::closeInstance()
{
    if (g_instance)
        g_instance->close();
}

void LocalHistory::close()
{
    m_open = false;
    if (!QSqlDatabase::contains(m_connectionName))
        return;
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isOpen())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase LocalHistory::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

void LocalHistory::migrate()
{
    QSqlDatabase db = database();
    QSqlQuery q(db);
    q.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS snapshot ( id INTEGER PRIMARY KEY "
                          "AUTOINCREMENT, path TEXT NOT NULL, ts INTEGER NOT NULL, content BLOB "
                          "NOT NULL)"));
    QSet<QString> columns;
    if (q.exec(QStringLiteral("PRAGMA table_info(snapshot)"))) {
        while (q.next())
            columns.insert(q.value(1).toString());
    }
    if (!columns.contains(QStringLiteral("pkey")))
        q.exec(QStringLiteral("ALTER TABLE snapshot ADD COLUMN pkey TEXT"));
    if (!columns.contains(QStringLiteral("size")))
        q.exec(QStringLiteral("ALTER TABLE snapshot ADD COLUMN size INTEGER"));
    if (!columns.contains(QStringLiteral("hash")))
        q.exec(QStringLiteral("ALTER TABLE snapshot ADD COLUMN hash BLOB"));

    QStringList unkeyed;
    if (q.exec(QStringLiteral("SELECT DISTINCT path FROM snapshot WHERE pkey IS NULL"))) {
        while (q.next())
            unkeyed << q.value(0).toString();
    }
    if (!unkeyed.isEmpty()) {
        db.transaction();
        QSqlQuery update(db);
        if (update.prepare(
                QStringLiteral("UPDATE snapshot SET pkey = ? WHERE pkey IS NULL AND path = ?"))) {
            for (const QString &path : std::as_const(unkeyed)) {
                update.addBindValue(foldCase(path));
                update.addBindValue(path);
                update.exec();
            }
        }
        db.commit();
    }
    q.exec(QStringLiteral("DROP INDEX IF EXISTS idx_snapshot_path"));
    q.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_snapshot_pkey ON snapshot(pkey, ts)"));
    q.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS idx_snapshot_ts ON snapshot(ts)"));
}

QString LocalHistory::keyFor(const QString &path)
{
    const QFileInfo info(path);
    QString key = info.canonicalFilePath();
    if (key.isEmpty())
        key = info.absoluteFilePath();
    key = QDir::fromNativeSeparators(QDir::cleanPath(key));
    return foldCase(key);
}

bool LocalHistory::acceptsPath(const QString &path)
{
    if (path.isEmpty() || filekind::isEncryptedNote(path))
        return false;
    const QString target = QFileInfo(path).canonicalFilePath();
    return target.isEmpty() || !filekind::isEncryptedNote(target);
}

bool LocalHistory::record(const QString &path, const QString &text)
{
    if (!m_open || path.isEmpty() || !acceptsPath(path))
        return false;
    const QString normalised = toLf(text);
    const QString column = pathColumn(path);
    const QString key = keyFor(path);
    const QByteArray bytes = normalised.toUtf8();
    if (bytes.size() > MaxTextBytes)
        return false;
    const QByteArray hash = QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);

    QSqlDatabase db = database();
    {
        QSqlQuery q(db);
        if (q.prepare(QStringLiteral("SELECT id, hash FROM snapshot WHERE pkey = ? ORDER BY ts "
                                     "DESC, id DESC LIMIT 1"))) {
            q.addBindValue(key);
            if (q.exec() && q.next()) {
                const QByteArray stored = q.value(1).toByteArray();
                if (stored.isEmpty()) {
                    bool ok = false;
                    const QString old = snapshotText(q.value(0).toLongLong(), &ok);
                    if (ok && old == normalised)
                        return false;
                } else if (stored == hash) {
                    return false;
                }
            }
        }
    }

    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QSqlQuery insert(db);
    if (!insert.prepare(QStringLiteral("INSERT INTO snapshot(path, pkey, ts, content, size, "
                                       "hash) VALUES(?, ?, ?, ?, ?, ?)")))
        return false;
    insert.addBindValue(column);
    insert.addBindValue(key);
    insert.addBindValue(now);
    insert.addBindValue(qCompress(bytes, 6));
    insert.addBindValue(qint64(bytes.size()));
    insert.addBindValue(hash);
    if (!insert.exec())
        return false;

    QSqlQuery prune(db);
    if (prune.prepare(QStringLiteral("DELETE FROM snapshot WHERE pkey = ? AND id NOT IN ( SELECT "
                                     "id FROM snapshot WHERE pkey = ? ORDER BY ts DESC, id DESC "
                                     "LIMIT ?)"))) {
        prune.addBindValue(key);
        prune.addBindValue(key);
        prune.addBindValue(MaxPerFile);
        prune.exec();
    }
    if (prune.prepare(QStringLiteral("DELETE FROM snapshot WHERE ts < ?"))) {
        prune.addBindValue(now - MaxAgeMs);
        prune.exec();
    }
    return true;
}

LocalHistory::Version LocalHistory::latestSnapshot(const QString &path) const
{
    Version v;
    if (!m_open || path.isEmpty())
        return v;
    QSqlQuery q(database());
    if (!q.prepare(QStringLiteral(
            "SELECT id, ts FROM snapshot WHERE pkey = ? ORDER BY ts DESC, id DESC LIMIT 1")))
        return v;
    q.addBindValue(keyFor(path));
    if (q.exec() && q.next()) {
        v.id = q.value(0).toLongLong();
        v.ts = q.value(1).toLongLong();
    }
    return v;
}

QList<LocalHistory::Version> LocalHistory::versions(const QString &path) const
{
    QList<Version> list;
    if (!m_open || path.isEmpty())
        return list;
    QSqlQuery q(database());
    if (!q.prepare(QStringLiteral(
            "SELECT id, ts, size FROM snapshot WHERE pkey = ? ORDER BY ts DESC, id DESC")))
        return list;
    q.addBindValue(keyFor(path));
    if (!q.exec())
        return list;
    while (q.next()) {
        Version v;
        v.id = q.value(0).toLongLong();
        v.ts = q.value(1).toLongLong();
        if (q.value(2).isNull())
            v.size = int(snapshotText(v.id).toUtf8().size());
        else
            v.size = q.value(2).toInt();
        list << v;
    }
    return list;
}

QString LocalHistory::snapshotText(qint64 id, bool *ok) const
{
    if (ok)
        *ok = false;
    if (!m_open)
        return {};
    QSqlQuery q(database());
    if (!q.prepare(QStringLiteral("SELECT content FROM snapshot WHERE id = ?")))
        return {};
    q.addBindValue(id);
    if (!q.exec() || !q.next())
        return {};
    QByteArray bytes;
    if (!uncompress(q.value(0).toByteArray(), &bytes))
        return {};
    if (ok)
        *ok = true;
    return QString::fromUtf8(bytes);
}

QStringList LocalHistory::pathsSavedBetween(qint64 from, qint64 to) const
{
    QStringList paths;
    if (!m_open)
        return paths;
    QSqlQuery q(database());
    if (!q.prepare(QStringLiteral("SELECT path, MAX(ts) FROM snapshot WHERE ts >= ? AND ts < ? "
                                  "GROUP BY COALESCE(pkey, path)")))
        return paths;
    q.addBindValue(from);
    q.addBindValue(to);
    if (!q.exec())
        return paths;
    while (q.next())
        paths << q.value(0).toString();
    return paths;
}

QString LocalHistory::readFileText(const QString &path, bool *read, int encoding)
{
    if (read)
        *read = false;
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    if (!info.isFile() || info.size() > MaxTextBytes)
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (read)
        *read = true;
    QStringDecoder decoder
        = textcodec::makeDecoder(encoding >= 0 ? encoding : int(textcodec::detectEncoding(bytes)));
    return toLf(decoder.decode(bytes));
}
