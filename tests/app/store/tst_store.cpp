#include "app/store/apppaths.h"
#include "app/store/store.h"
#include "support/sqlitefixture.h"

#include <QtTest>

#include <memory>

using namespace sqlitefixture;

class TestStore : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_profile;
    std::unique_ptr<QTemporaryDir> m_dir; // a fresh folder per test
    QString m_db;

    QString backupsDir() const { return m_dir->path() + "/backups"; }
    QStringList backups() const { return QDir(backupsDir()).entryList(QDir::Files, QDir::Name); }

    static void writeFile(const QString &path, const QByteArray &content)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }

    // A database as an earlier or later version left it.
    void makeDatabase(const QString &version, bool withWorkspaceRow = false)
    {
        QStringList sql{
            "CREATE TABLE app_setting ( key TEXT PRIMARY KEY, value TEXT NOT NULL)",
            "CREATE TABLE workspace ( id INTEGER PRIMARY KEY AUTOINCREMENT, path TEXT UNIQUE "
            "NOT NULL, name TEXT, git_enabled INTEGER NOT NULL DEFAULT 0, mcp_enabled INTEGER "
            "NOT NULL DEFAULT 0, is_project INTEGER NOT NULL DEFAULT 0, git_config TEXT, "
            "session_json TEXT, last_opened TEXT NOT NULL, created TEXT NOT NULL)",
        };
        if (!version.isEmpty())
            sql << QStringLiteral("INSERT INTO app_setting VALUES('appVersion', '%1')")
                       .arg(version);
        if (withWorkspaceRow)
            sql << "INSERT INTO workspace(path, name, last_opened, created) VALUES('/w', 'w', "
                   "'2020-01-01T00:00:00Z', '2020-01-01T00:00:00Z')";
        QVERIFY(exec(m_db, sql));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_profile.isValid());
        qputenv("ORVELLE_PROFILE_DIR", m_profile.path().toLocal8Bit());
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_db = m_dir->path() + "/orvelle.db";
    }

    // ---- file, schema, versions

    void freshFile()
    {
        Store store(m_db);
        QVERIFY(store.isOpen());
        QVERIFY(!store.isReadOnly());
        QVERIFY(!store.isDamaged());
        QCOMPARE(store.versionState(), Store::Fresh);
        QCOMPARE(store.storedVersion(), QString());
        QCOMPARE(store.path(), m_db);
        QCOMPARE(store.value("appVersion").toString(), QStringLiteral("0.11.0"));
        QVERIFY(!QFileInfo::exists(backupsDir()));
        QCOMPARE(store.database().connectionName(), QStringLiteral("orvelle:app"));
        const QStringList tables = column(m_db,
                                          "SELECT name FROM sqlite_master WHERE type = "
                                          "'table' AND name NOT LIKE 'sqlite_%' ORDER BY name");
        QCOMPARE(tables, QStringList({"app_setting", "chat_session", "task_board", "workspace"}));
        QCOMPARE(scalar(m_db, "PRAGMA journal_mode").toString(), QStringLiteral("wal"));

        store.close();
        QVERIFY(!store.isOpen());
        QVERIFY(!QSqlDatabase::contains("orvelle:app"));
        QCOMPARE(store.value("appVersion", 7), QVariant(7));

        Store again(m_db);
        QCOMPARE(again.versionState(), Store::Same);
        QCOMPARE(again.storedVersion(), QStringLiteral("0.11.0"));
    }

    void olderVersions_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("workspaceRow");
        QTest::addColumn<int>("state");
        QTest::addColumn<QString>("backupPrefix"); // empty: no backup
        QTest::newRow("data without version")
            << QString() << true << int(Store::Older) << "orvelle-vpre-0.2-";
        QTest::newRow("tables without data")
            << QString() << false << int(Store::Fresh) << QString();
        QTest::newRow("0.10.9") << "0.10.9" << false << int(Store::Older) << "orvelle-v0.10.9-";
        QTest::newRow("0.11 is the same") << "0.11" << false << int(Store::Same) << QString();
        QTest::newRow("not a number counts as 0")
            << "0.10 beta/2" << false << int(Store::Older) << "orvelle-v0.10_beta_2-";
    }

    void olderVersions()
    {
        QFETCH(QString, stored);
        QFETCH(bool, workspaceRow);
        QFETCH(int, state);
        QFETCH(QString, backupPrefix);
        makeDatabase(stored, workspaceRow);
        const QByteArray before = bytes(m_db);

        Store store(m_db);
        QVERIFY(store.isOpen());
        QVERIFY(!store.isReadOnly());
        QCOMPARE(int(store.versionState()), state);
        QCOMPARE(store.storedVersion(), stored);
        QCOMPARE(store.value("appVersion").toString(), QStringLiteral("0.11.0"));
        // the column added later exists now
        QVERIFY(store.database().exec("SELECT pinned FROM workspace").isActive());

        const QStringList files = backups();
        if (backupPrefix.isEmpty()) {
            QVERIFY(files.isEmpty());
            return;
        }
        QCOMPARE(files.size(), 1);
        QVERIFY2(QRegularExpression("^" + QRegularExpression::escape(backupPrefix)
                                    + "\\d{8}-\\d{6}\\.db$")
                     .match(files[0])
                     .hasMatch(),
                 qPrintable(files[0]));
        QCOMPARE(bytes(backupsDir() + "/" + files[0]), before);
    }

    void newerIsReadOnlyAndUntouched_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("0.12.0") << "0.12.0";
        QTest::newRow("1.0") << "1.0";
    }

    void newerIsReadOnlyAndUntouched()
    {
        QFETCH(QString, stored);
        makeDatabase(stored);
        QVERIFY(exec(m_db, {"INSERT INTO app_setting VALUES('k', 'v')"}));
        const QByteArray before = bytes(m_db);
        {
            Store store(m_db);
            QVERIFY(store.isOpen());
            QVERIFY(store.isReadOnly());
            QCOMPARE(store.versionState(), Store::Newer);
            QCOMPARE(store.storedVersion(), stored);
            QCOMPARE(store.value("k").toString(), QStringLiteral("v"));
            store.setValue("k", "changed");
            store.setValue("new", "x");
            store.ensureWorkspace(m_dir->path());
            QCOMPARE(store.value("k").toString(), QStringLiteral("v"));
            QVERIFY(!store.contains("new"));
            // even a statement past the store's own checks cannot write
            QVERIFY(!store.database().exec("DELETE FROM app_setting").lastError().text().isEmpty());
        }
        QCOMPARE(bytes(m_db), before);
        QVERIFY(!QFileInfo::exists(backupsDir()));
    }

    void damagedFileIsLeftAlone()
    {
        const QByteArray text = QByteArray("this is a text file, not a database\n").repeated(200);
        writeFile(m_db, text);
        Store store(m_db);
        QVERIFY(store.isDamaged());
        QVERIFY(!store.isOpen());
        QCOMPARE(store.value("k", "default"), QVariant("default"));
        store.setValue("k", "v");
        QVERIFY(!store.contains("k"));
        QVERIFY(store.keys().isEmpty());
        QVERIFY(QSqlDatabase::contains("orvelle:app")); // registered until close
        store.close();
        QVERIFY(!QSqlDatabase::contains("orvelle:app"));
        QCOMPARE(bytes(m_db), text);
        QVERIFY(!QFileInfo::exists(m_db + "-wal"));
    }

    void unopenableFileIsReported_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<bool>("folder");
        QTest::newRow("missing folder") << "missing/orvelle.db" << false;
        QTest::newRow("folder in place of the file") << "orvelle.db" << true;
    }

    void unopenableFileIsReported()
    {
        QFETCH(QString, relative);
        QFETCH(bool, folder);
        const QString path = m_dir->path() + "/" + relative;
        if (folder)
            QVERIFY(QDir().mkpath(path));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Store: não foi possível"));
        Store store(path);
        QVERIFY(!store.isOpen());
        QVERIFY(store.isDamaged());
        QVERIFY(!store.openError().isEmpty());
    }

    void backupsOlderThanThreeMonthsArePruned()
    {
        makeDatabase("0.11.0");
        QVERIFY(QDir().mkpath(backupsDir()));
        const QDateTime old = QDateTime::currentDateTime().addMonths(-3).addDays(-2);
        for (const QString &name : {"orvelle-v0.1-old.db", "keep-old.db", "orvelle-v0.9-new.db"}) {
            writeFile(backupsDir() + "/" + name, "x");
            if (!QString(name).endsWith("new.db")) {
                QFile f(backupsDir() + "/" + name);
                QVERIFY(f.open(QIODevice::ReadWrite));
                QVERIFY(f.setFileTime(old, QFileDevice::FileModificationTime));
            }
        }
        Store store(m_db);
        QCOMPARE(backups(), QStringList({"keep-old.db", "orvelle-v0.9-new.db"}));
    }

    void checkpointFoldsTheLog()
    {
        Store store(m_db);
        store.setValue("k", "v");
        QVERIFY(QFileInfo(m_db + "-wal").size() > 0);
        store.checkpoint();
        QCOMPARE(QFileInfo(m_db + "-wal").size(), 0);
    }

    // ---- values

    void values()
    {
        Store store(m_db);
        QCOMPARE(store.value("missing"), QVariant());
        QVERIFY(!store.value("missing").isValid());
        QCOMPARE(store.value("missing", 42), QVariant(42));

        store.setValue("number", 5);
        QCOMPARE(store.value("number"), QVariant(QStringLiteral("5")));
        store.setValue("number", true);
        QCOMPARE(store.value("number").toString(), QStringLiteral("true"));

        store.setValue("invalid", QVariant());
        QVERIFY(store.contains("invalid"));
        QCOMPARE(store.value("invalid", "d"), QVariant(QString("")));
        QVERIFY(!store.contains("nothing"));
        QVERIFY(store.keys().contains("invalid"));
        QVERIFY(store.keys().contains("appVersion"));

        store.setStringList("list", {});
        QCOMPARE(store.value("list").toString(), QStringLiteral("[]"));
        store.setStringList("list", {"a", "b \"c\"", "ã"});
        QCOMPARE(store.value("list").toString(), QStringLiteral("[\"a\",\"b \\\"c\\\"\",\"ã\"]"));
        QCOMPARE(store.stringList("list"), QStringList({"a", "b \"c\"", "ã"}));
        store.setValue("object", "{}");
        store.setValue("text", "abc");
        store.setValue("mixed", "[\"a\", 1, null]");
        QVERIFY(store.stringList("object").isEmpty());
        QVERIFY(store.stringList("text").isEmpty());
        QVERIFY(store.stringList("none").isEmpty());
        QCOMPARE(store.stringList("mixed"), QStringList({"a", "", ""}));
    }

    void failedWriteIsLogged()
    {
        Store store(m_db);
        store.database().exec("DROP TABLE app_setting");
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^Store: falha ao gravar \\( app_setting \\): .+"));
        store.setValue("k", "v");
    }

    void workspaceKey()
    {
        const QString base = QFileInfo(m_dir->path()).canonicalFilePath();
        QVERIFY(QDir().mkpath(base + "/real/inner"));
        QVERIFY(QFile::link(base + "/real", base + "/alias"));

        QCOMPARE(Store::workspaceKey(base + "/x/../missing//y/"), base + "/missing/y");
        QCOMPARE(Store::workspaceKey(base + "/alias"), base + "/real");
        QCOMPARE(Store::workspaceKey(base + "/alias/./inner"), base + "/real/inner");
        QCOMPARE(Store::legacyKey(base + "/alias/./inner/"), base + "/alias/inner");
        const QString before = QDir::currentPath();
        QVERIFY(QDir::setCurrent(base));
        QCOMPARE(Store::workspaceKey("alias"), base + "/real");
        QCOMPARE(Store::workspaceKey("gone/../nope"), base + "/nope");
        QVERIFY(QDir::setCurrent(before));
        QCOMPARE(Store::workspaceKey(QString()), QString());
    }

    void removeFolderKeys()
    {
        const QString base = QFileInfo(m_dir->path()).canonicalFilePath();
        QVERIFY(QDir().mkpath(base + "/real"));
        QVERIFY(QFile::link(base + "/real", base + "/alias"));
        Store store(m_db);
        QCOMPARE(Store::folderKeyPrefixes().size(), 20);
        for (const QString &prefix : Store::folderKeyPrefixes()) {
            store.setValue(prefix + base + "/alias", "a");
            store.setValue(prefix + base + "/real", "r");
        }
        store.setValue("workspaceDocumentProfile:" + base + "/alias", "kept");
        store.setValue("workspaceTheme:" + base + "/alias/sub", "kept");
        store.setValue("workspaceTheme:" + base + "/other", "kept");

        store.removeFolderKeys(QString());
        store.removeFolderKeys(base + "/alias"); // and its canonical spelling
        QStringList left = store.keys();
        left.removeAll("appVersion");
        left.sort();
        QCOMPARE(left,
                 QStringList({"workspaceDocumentProfile:" + base + "/alias",
                              "workspaceTheme:" + base + "/alias/sub",
                              "workspaceTheme:" + base + "/other"}));
    }

    // ---- reads from other threads

    void workerReadsThroughItsOwnConnection()
    {
        const QString profileDb = apppaths::profileDir() + "/orvelle.db";
        QCOMPARE(profileDb, m_profile.path() + "/orvelle.db");
        Store store(profileDb);
        store.setValue("a", "1");
        store.setValue("b", "");
        const quint64 first = Store::readConnectionsOpened();

        QMap<QString, QString> seen1, seen2, seenAfterWrite;
        QStringList leftOver;
        QSemaphore written, wrote;
        std::unique_ptr<QThread> worker(QThread::create([&] {
            seen1 = Store::valueFromAnyThread({"a", "b", "missing"});
            if (QSqlDatabase::contains("store-read-" + QString::number(first)))
                leftOver << "first";
            seen2 = Store::valueFromAnyThread({"a"});
            if (QSqlDatabase::contains("store-read-" + QString::number(first + 1)))
                leftOver << "second";
            written.release();
            wrote.acquire();
            seenAfterWrite = Store::valueFromAnyThread({"a", "c"});
        }));
        worker->start();
        written.acquire();
        QCOMPARE(Store::readConnectionsOpened(), first + 2);
        // the GUI thread writes while the worker's reads go on
        store.setValue("a", "2");
        store.setValue("c", "3");
        wrote.release();
        QVERIFY(worker->wait(30000));

        QCOMPARE(seen1, (QMap<QString, QString>{{"a", "1"}, {"b", ""}}));
        QCOMPARE(seen2, (QMap<QString, QString>{{"a", "1"}}));
        QCOMPARE(seenAfterWrite, (QMap<QString, QString>{{"a", "2"}, {"c", "3"}}));
        QVERIFY(leftOver.isEmpty());
        QCOMPARE(Store::readConnectionsOpened(), first + 3);
        for (const QString &name : QSqlDatabase::connectionNames())
            QVERIFY2(!name.startsWith("store-read-"), qPrintable(name));
    }

    void workerReadsANewerDatabase()
    {
        // a read-only store still lets workers read
        const QString profileDb = apppaths::profileDir() + "/orvelle.db";
        QVERIFY(exec(profileDb, {"UPDATE app_setting SET value = '9.0' WHERE key = 'appVersion'"}));
        Store store(profileDb);
        QVERIFY(store.isReadOnly());
        QMap<QString, QString> seen;
        std::unique_ptr<QThread> worker(QThread::create([&] {
            seen = Store::valueFromAnyThread({"appVersion", "a"});
        }));
        worker->start();
        QVERIFY(worker->wait(30000));
        QCOMPARE(seen.value("appVersion"), QStringLiteral("9.0"));
        QCOMPARE(seen.value("a"), QStringLiteral("2"));
        store.close();
        QVERIFY(QFile::remove(profileDb));
        QFile::remove(profileDb + "-wal");
        QFile::remove(profileDb + "-shm");
    }

    // Last: it opens the process-wide store, which keeps "orvelle:app" to the end.
    void guiThreadReadsThroughTheInstance()
    {
        QVERIFY(!QSqlDatabase::contains("orvelle:app"));
        const quint64 before = Store::readConnectionsOpened();
        Store &store = Store::instance();
        QCOMPARE(store.path(), m_profile.path() + "/orvelle.db");
        store.setValue("g", "1");
        QCOMPARE(Store::valueFromAnyThread({"g", "h"}), (QMap<QString, QString>{{"g", "1"}}));
        QCOMPARE(Store::readConnectionsOpened(), before);
        QCOMPARE(&Store::instance(), &store);
    }
};

QTEST_GUILESS_MAIN(TestStore)
#include "tst_store.moc"
