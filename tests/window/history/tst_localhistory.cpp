#include "support/sqlitefixture.h"
#include "window/history/localhistory.h"

#include <QtConcurrent/QtConcurrentRun>
#include <QtTest>

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>

class TestLocalHistory : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_tmp;
    int m_dbCounter = 0;

    QString newDb() { return m_tmp.filePath(QStringLiteral("h%1.db").arg(++m_dbCounter)); }
    QString file(const QString &name) { return m_tmp.filePath(name); }
    static void write(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_tmp.isValid());
        qputenv("ORVELLE_PROFILE_DIR", m_tmp.filePath("profile").toLocal8Bit());
    }

    void defaultStoreLivesInProfile()
    {
        LocalHistory &store = LocalHistory::instance();
        QVERIFY(store.isOpen());
        QVERIFY(store.record(file("p.md"), "x"));
        QVERIFY(QFileInfo::exists(m_tmp.filePath("profile/localhistory.db")));
        QCOMPARE(sqlitefixture::column(m_tmp.filePath("profile/localhistory.db"),
                                       "PRAGMA table_info(snapshot)"),
                 QStringList({"0", "1", "2", "3", "4", "5", "6"}));
    }

    void duplicatesAreSkipped_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::newRow("same") << "a\nb\n"
                              << "a\nb\n";
        QTest::newRow("crlf") << "a\r\nb\r\n"
                              << "a\nb\n";
        QTest::newRow("cr") << "a\rb\r"
                            << "a\r\nb\r\n";
    }
    void duplicatesAreSkipped()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        LocalHistory store(newDb());
        const QString p = file("dup.md");
        QVERIFY(store.record(p, first));
        QVERIFY(!store.record(p, second));
        QCOMPARE(store.versions(p).size(), 1);
        QCOMPARE(store.snapshotText(store.versions(p).first().id), QStringLiteral("a\nb\n"));
        QVERIFY(store.record(p, "other"));
        QVERIFY(store.record(p, first)); // only the newest counts as a duplicate
        QCOMPARE(store.versions(p).size(), 3);
    }

    void keepsFiftyNewestPerFile()
    {
        LocalHistory store(newDb());
        const QString a = file("a.txt"), b = file("b.txt");
        QVERIFY(store.record(b, "b0"));
        for (int i = 0; i < 51; ++i)
            QVERIFY(store.record(a, QString::number(i)));
        const auto list = store.versions(a);
        QCOMPARE(list.size(), 50);
        QCOMPARE(store.snapshotText(list.first().id), QStringLiteral("50"));
        QCOMPARE(store.snapshotText(list.last().id), QStringLiteral("1"));
        QCOMPARE(store.versions(b).size(), 1);
    }

    void ageLimitRunsOnlyAfterAnInsert()
    {
        const QString db = newDb();
        const QString old = file("old.md");
        {
            LocalHistory store(db);
            QVERIFY(store.record(old, "old text"));
        }
        const qint64 longAgo = QDateTime::currentMSecsSinceEpoch() - LocalHistory::MaxAgeMs - 1000;
        QVERIFY(
            sqlitefixture::exec(db, {QStringLiteral("UPDATE snapshot SET ts = %1").arg(longAgo)}));
        LocalHistory store(db);
        QCOMPARE(store.versions(old).size(), 1); // opening prunes nothing
        QVERIFY(!store.record(file("new.md"), QString(int(LocalHistory::MaxTextBytes) + 1, 'x')));
        QCOMPARE(store.versions(old).size(), 1); // a refused text is no insert
        QVERIFY(store.record(file("new.md"), "new"));
        QCOMPARE(store.versions(old).size(), 0);
    }

    void sizeLimits()
    {
        LocalHistory store(newDb());
        const QString p = file("big.txt");
        const QString exact(int(LocalHistory::MaxTextBytes), 'x');
        QVERIFY(store.record(p, exact));
        QCOMPARE(store.versions(p).first().size, int(LocalHistory::MaxTextBytes));
        QVERIFY(!store.record(p, exact + 'y'));
        // multi-byte characters count as their UTF-8 bytes
        QVERIFY(!store.record(p, QString(int(LocalHistory::MaxTextBytes) / 2 + 1, QChar(0xE9))));

        bool read = false;
        write(p, QByteArray(int(LocalHistory::MaxTextBytes), 'z'));
        QCOMPARE(LocalHistory::readFileText(p, &read).size(), int(LocalHistory::MaxTextBytes));
        QVERIFY(read);
        write(p, QByteArray(int(LocalHistory::MaxTextBytes) + 1, 'z'));
        QVERIFY(LocalHistory::readFileText(p, &read).isEmpty());
        QVERIFY(!read);
        QVERIFY(LocalHistory::readFileText(m_tmp.path(), &read).isEmpty()); // a folder
        QVERIFY(!read);
    }

    void readFileTextDecodesAndNormalises()
    {
        const QString p = file("latin.txt");
        write(p, "caf\xe9\r\nna\rrua");
        bool read = false;
        QCOMPARE(LocalHistory::readFileText(p, &read, QStringConverter::Latin1),
                 QString::fromUtf8("café\nna\nrua"));
        QVERIFY(read);
        write(p,
              "\xEF\xBB\xBF"
              "ol\xC3\xA1\r\n");
        QCOMPARE(LocalHistory::readFileText(p, &read), QString::fromUtf8("olá\n"));
    }

    void keys()
    {
        const QString gone = m_tmp.path() + "/sub/../gone.md";
        QCOMPARE(LocalHistory::keyFor(gone), m_tmp.path() + "/gone.md");
        LocalHistory store(newDb());
        QVERIFY(store.record(gone, "t"));
        QCOMPARE(store.versions(m_tmp.path() + "//gone.md").size(), 1);

        // a link and its target share one key; the path column keeps what the recorder gave
        const QString target = file("target.md"), link = file("link.md");
        write(target, "x");
        QVERIFY(QFile::link(target, link));
        QCOMPARE(LocalHistory::keyFor(link), LocalHistory::keyFor(target));
        QVERIFY(store.record(link, "via link"));
        QCOMPARE(store.versions(target).size(), 1);
        QCOMPARE(sqlitefixture::scalar(store.database().databaseName(),
                                       "SELECT path FROM snapshot ORDER BY id DESC LIMIT 1")
                     .toString(),
                 link);
#ifndef Q_OS_WIN
        // names that differ in case are two files here
        QVERIFY(LocalHistory::keyFor(file("Case.md")) != LocalHistory::keyFor(file("case.md")));
#else
        QCOMPARE(LocalHistory::keyFor("C:\\Notes\\A.md"), LocalHistory::keyFor("c:/notes/a.md"));
#endif
    }

    void encryptedNotesNeverStored_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("zue") << "secret.zue";
        QTest::newRow("zusm upper") << "secret.ZUSM";
        QTest::newRow("link to zue") << "innocent.md";
    }
    void encryptedNotesNeverStored()
    {
        QFETCH(QString, name);
        const QString secret = file("real.zue");
        write(secret, "cipher");
        const QString p = file(name);
        if (name == "innocent.md")
            QVERIFY(QFile::link(secret, p));
        LocalHistory store(newDb());
        QVERIFY(!store.record(p, "clear text of a secret"));
        QCOMPARE(
            sqlitefixture::scalar(store.database().databaseName(), "SELECT COUNT(*) FROM snapshot")
                .toInt(),
            0);
    }

    void legacyDatabaseIsUpgraded()
    {
        const QString db = newDb();
        const QString p = file("Legacy.md");
        QVERIFY(sqlitefixture::exec(
            db,
            {"CREATE TABLE snapshot ( id INTEGER PRIMARY KEY AUTOINCREMENT, path TEXT NOT "
             "NULL, ts INTEGER NOT NULL, content BLOB NOT NULL)",
             "CREATE INDEX idx_snapshot_path ON snapshot(path)"}));
        {
            // an old row as the earlier version wrote it
            QSqlDatabase conn = QSqlDatabase::addDatabase("QSQLITE", "legacy");
            conn.setDatabaseName(db);
            QVERIFY(conn.open());
            QSqlQuery q(conn);
            QVERIFY(q.prepare("INSERT INTO snapshot(path, ts, content) VALUES(?, ?, ?)"));
            q.addBindValue(p);
            q.addBindValue(QDateTime::currentMSecsSinceEpoch() - 5000);
            q.addBindValue(qCompress(QByteArray("olá\n"), 6));
            QVERIFY(q.exec());
            conn.close();
        }
        QSqlDatabase::removeDatabase("legacy");

        LocalHistory store(db);
        QVERIFY(store.isOpen());
        QCOMPARE(sqlitefixture::column(db, "SELECT name FROM pragma_table_info('snapshot')"),
                 QStringList({"id", "path", "ts", "content", "pkey", "size", "hash"}));
        QCOMPARE(sqlitefixture::column(db,
                                       "SELECT name FROM sqlite_master WHERE type = 'index' "
                                       "AND name LIKE 'idx_%' ORDER BY name"),
                 QStringList({"idx_snapshot_pkey", "idx_snapshot_ts"}));
        const auto list = store.versions(p);
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().size, 5);                          // from the text: "olá\n" in UTF-8
        QVERIFY(!store.record(p, QString::fromUtf8("olá\r\n"))); // compared by text
        QVERIFY(store.record(p, "new"));
    }

    void tiesAreBrokenById()
    {
        const QString db = newDb();
        LocalHistory store(db);
        const QString p = file("tie.md");
        QVERIFY(store.record(p, "one"));
        QVERIFY(store.record(p, "two"));
        QVERIFY(sqlitefixture::exec(db, {"UPDATE snapshot SET ts = 1000000"}));
        const auto list = store.versions(p);
        QCOMPARE(store.snapshotText(list.first().id), QStringLiteral("two"));
        QCOMPARE(store.latestSnapshot(p).id, list.first().id);
        QCOMPARE(store.latestSnapshot(p).size, 0);
        QVERIFY(!store.record(p, "two")); // the higher id is the newest for duplicates too
    }

    void unreadableSnapshotIsReported()
    {
        const QString db = newDb();
        LocalHistory store(db);
        const QString p = file("damaged.md");
        QVERIFY(store.record(p, ""));
        bool ok = false;
        QCOMPARE(store.snapshotText(store.latestSnapshot(p).id, &ok), QString());
        QVERIFY(ok); // an empty text is a readable snapshot
        QVERIFY(store.record(p, "text"));
        QVERIFY(sqlitefixture::exec(
            db,
            {QStringLiteral("UPDATE snapshot SET content = X'0000FFFF0102' WHERE id = %1")
                 .arg(store.latestSnapshot(p).id)}));
        QCOMPARE(store.snapshotText(store.latestSnapshot(p).id, &ok), QString());
        QVERIFY(!ok);
        store.snapshotText(987654, &ok);
        QVERIFY(!ok);
    }

    void pathsSavedBetween()
    {
        const QString db = newDb();
        LocalHistory store(db);
        QVERIFY(store.record(file("x.md"), "1"));
        QVERIFY(store.record(file("x.md"), "2"));
        QVERIFY(store.record(file("y.md"), "1"));
        QVERIFY(sqlitefixture::exec(db, {"UPDATE snapshot SET ts = 500 WHERE path LIKE '%y.md'"}));
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        QCOMPARE(store.pathsSavedBetween(now - 60000, now + 60000), QStringList{file("x.md")});
        QCOMPARE(store.pathsSavedBetween(500, 501), QStringList{file("y.md")});
        QVERIFY(store.pathsSavedBetween(0, 500).isEmpty());
    }

    void unopenableDatabaseIsQuiet()
    {
        LocalHistory store(m_tmp.path()); // a folder
        QVERIFY(!store.isOpen());
        QVERIFY(!store.record(file("z.md"), "t"));
        QVERIFY(store.versions(file("z.md")).isEmpty());
        QCOMPARE(store.latestSnapshot(file("z.md")).id, 0);
        QVERIFY(store.snapshotText(1).isEmpty());
    }

    void workerThreadsUseStoresOfTheirOwn()
    {
        const QString db = newDb();
        LocalHistory gui(db);
        QVERIFY(gui.record(file("w.md"), "gui"));
        auto job = [&](int i) {
            LocalHistory own(db);
            bool ok = true;
            for (int n = 0; n < 20; ++n)
                ok = own.record(file(QStringLiteral("w%1.md").arg(i)), QString::number(n)) && ok;
            return ok;
        };
        QList<QFuture<bool>> jobs;
        for (int i = 0; i < 4; ++i)
            jobs << QtConcurrent::run(job, i);
        for (auto &f : jobs)
            QVERIFY(f.result());
        QVERIFY(gui.record(file("w.md"), "gui 2"));
        QCOMPARE(sqlitefixture::scalar(db, "SELECT COUNT(*) FROM snapshot").toInt(), 82);
        QCOMPARE(sqlitefixture::scalar(db, "PRAGMA journal_mode").toString(),
                 QStringLiteral("wal"));
    }
};

QTEST_GUILESS_MAIN(TestLocalHistory)
#include "tst_localhistory.moc"
