#include "app/store/store.h"
#include "support/sqlitefixture.h"

#include <QtTest>

#include <memory>

using namespace sqlitefixture;

class TestStoreWorkspaces : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<Store> m_store;
    QString m_base; // canonical temporary folder
    QString m_db;

    QString folder(const QString &name) const
    {
        const QString path = m_base + "/" + name;
        QDir().mkpath(path);
        return path;
    }

    QVariant scalarOf(const QString &sql) const { return scalar(m_db, sql); }

    void setLastOpened(const QString &key, const QDateTime &when)
    {
        QSqlQuery q(m_store->database());
        q.prepare("UPDATE workspace SET last_opened = ? WHERE path = ?");
        q.addBindValue(when.toString(Qt::ISODate));
        q.addBindValue(key);
        QVERIFY(q.exec());
        QCOMPARE(q.numRowsAffected(), 1);
    }

    void setChatTime(const QString &id, const QString &stamp)
    {
        QSqlQuery q(m_store->database());
        q.prepare("UPDATE chat_session SET updated_at = ? WHERE id = ?");
        q.addBindValue(stamp);
        q.addBindValue(id);
        QVERIFY(q.exec());
    }

    int count(const QString &sql) const { return scalarOf(sql).toInt(); }

private slots:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        m_base = QFileInfo(m_dir->path()).canonicalFilePath();
        m_db = m_base + "/orvelle.db";
        m_store = std::make_unique<Store>(m_db);
        QVERIFY(m_store->isOpen());
    }

    void cleanup()
    {
        m_store.reset();
        m_dir.reset();
    }

    void gitSwitchCreatesTheRow()
    {
        const QString ws = folder("notas");
        const QString before = QDateTime::currentDateTimeUtc().addSecs(-1).toString(Qt::ISODate);
        m_store->setGitEnabled(ws + "/", true);
        QCOMPARE(count("SELECT count(*) FROM workspace"), 1);
        QCOMPARE(scalarOf("SELECT name FROM workspace").toString(), QStringLiteral("notas"));
        QCOMPARE(scalarOf("SELECT path FROM workspace").toString(), ws);
        QCOMPARE(count("SELECT is_project FROM workspace"), 1);
        const QString created = scalarOf("SELECT created FROM workspace").toString();
        QVERIFY(QRegularExpression("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$")
                    .match(created)
                    .hasMatch());
        QVERIFY(created >= before);
        QCOMPARE(scalarOf("SELECT last_opened FROM workspace").toString(), created);
        QVERIFY(m_store->gitEnabled(ws));
        QVERIFY(!m_store->mcpEnabled(ws));

        m_store->setMcpEnabled(ws, true);
        m_store->setGitEnabled(ws, false);
        QCOMPARE(count("SELECT is_project FROM workspace"), 1);
        m_store->setMcpEnabled(ws, false);
        QCOMPARE(count("SELECT is_project FROM workspace"), 0);
        QVERIFY(!m_store->gitEnabled(folder("unknown")));
    }

    void legacySpellingIsFolded()
    {
        // An older version keyed the row by the plain spelling through a link.
        const QString real = folder("real");
        const QString alias = m_base + "/alias";
        QVERIFY(QFile::link(real, alias));
        const QString board = folder("real/board");
        QVERIFY(exec(m_db,
                     {"INSERT INTO workspace(path, name, git_enabled, is_project, session_json, "
                      "last_opened, created) VALUES('"
                          + alias + "', 'alias', 1, 1, 'old', 't', 't')",
                      "INSERT INTO workspace(path, name, mcp_enabled, is_project, last_opened, "
                      "created) VALUES('"
                          + real + "', 'real', 1, 1, 't', 't')",
                      "INSERT INTO task_board VALUES('" + alias + "/board', '" + alias + "', 't')",
                      "INSERT INTO chat_session VALUES('c1', '" + alias + "', 'T', 't', '{}')"}));

        QVERIFY(m_store->gitEnabled(alias));
        QCOMPARE(count("SELECT count(*) FROM workspace"), 1);
        QCOMPARE(scalarOf("SELECT path FROM workspace").toString(), real);
        QVERIFY(m_store->mcpEnabled(real));
        QVERIFY(m_store->gitEnabled(real));
        QCOMPARE(m_store->workspaceSession(real), QStringLiteral("old"));
        QCOMPARE(scalarOf("SELECT workspace FROM chat_session").toString(), real);
        QCOMPARE(m_store->taskBoards(real), QStringList{board});
        QCOMPARE(column(m_db, "SELECT path FROM task_board"), QStringList{board});
    }

    void legacyRowWithoutKeyRowIsRenamed()
    {
        const QString real = folder("real");
        const QString alias = m_base + "/alias";
        QVERIFY(QFile::link(real, alias));
        QVERIFY(exec(m_db,
                     {"INSERT INTO workspace(path, name, pinned, last_opened, created) "
                      "VALUES('"
                      + alias + "', 'alias', 1, 't', 't')"}));
        m_store->ensureWorkspace(alias);
        QCOMPARE(column(m_db, "SELECT path FROM workspace"), QStringList{real});
        QCOMPARE(count("SELECT pinned FROM workspace"), 1);
    }

    void taskBoardsDropStaleOnes()
    {
        const QString ws = folder("ws");
        const QString a = folder("ws/a"), b = folder("ws/b"), c = folder("ws/c");
        for (const QString &board : {a, b, c})
            m_store->rememberTaskBoard(board, ws);
        m_store->rememberTaskBoard(folder("elsewhere/d"), folder("elsewhere"));
        QVERIFY(exec(
            m_db,
            {"UPDATE task_board SET last_seen = '2024-01-01T00:00:00Z' WHERE path = '" + a + "'",
             "UPDATE task_board SET last_seen = '2024-03-01T00:00:00Z' WHERE path = '" + b + "'",
             "UPDATE task_board SET last_seen = '2024-02-01T00:00:00Z' WHERE path = '" + c + "'"}));
        QVERIFY(QDir(c).removeRecursively());
        QCOMPARE(m_store->taskBoards(ws), QStringList({b, a}));
        QCOMPARE(count("SELECT count(*) FROM task_board"), 3);
        QCOMPARE(count("SELECT count(*) FROM task_board WHERE path = '" + c + "'"), 0);
    }

    void chatSessionsKeepTheNewest()
    {
        const QString ws = folder("ws");
        const QString other = folder("other");
        for (int i = 0; i < 50; ++i) {
            const QString id = QStringLiteral("c%1").arg(i, 2, 10, QLatin1Char('0'));
            m_store->saveChatSession(id, ws, "t" + id, "{}", 50);
            setChatTime(id, QStringLiteral("2024-01-01T00:00:%1Z").arg(i, 2, 10, QLatin1Char('0')));
        }
        m_store->saveChatSession("x", other, "x", "{}", 50);
        setChatTime("x", "2000-01-01T00:00:00Z");
        QCOMPARE(count("SELECT count(*) FROM chat_session WHERE id <> 'x'"), 50);

        m_store->saveChatSession("c50", ws, "new", "{\"n\":1}", 50);
        QCOMPARE(count("SELECT count(*) FROM chat_session WHERE workspace = '" + ws + "'"), 50);
        QCOMPARE(m_store->chatSession("c00"), QString()); // the oldest went
        QCOMPARE(m_store->chatSession("c01"), QStringLiteral("{}"));
        QCOMPARE(m_store->chatSession("x"), QStringLiteral("{}")); // other workspaces untouched

        // an existing id: new title, time and JSON, same workspace
        m_store->saveChatSession("c01", other, "renamed", "{\"v\":2}", 50);
        QCOMPARE(scalarOf("SELECT workspace FROM chat_session WHERE id = 'c01'").toString(), ws);
        const QList<Store::ChatSessionEntry> list = m_store->chatSessions(ws, 3);
        QCOMPARE(list.size(), 3);
        QCOMPARE(list[0].id, QStringLiteral("c01")); // now the newest
        QCOMPARE(list[0].title, QStringLiteral("renamed"));
        QCOMPARE(list[1].id, QStringLiteral("c50"));
        QCOMPARE(list[2].id, QStringLiteral("c49"));
        QCOMPARE(m_store->chatSession("c01"), QStringLiteral("{\"v\":2}"));

        m_store->removeChatSession("c01");
        QCOMPARE(m_store->chatSession("c01"), QString());
        m_store->saveChatSession(QString(), ws, "t", "{}", 50);
        QCOMPARE(count("SELECT count(*) FROM chat_session WHERE id = ''"), 0);
    }

    void pruneRemovesStaleRowsEvenPinned()
    {
        const QString stale = folder("stale");
        const QString project = folder("project");
        const QString recent = folder("recent");
        m_store->ensureWorkspace(stale);
        m_store->setPinned(stale, true);
        m_store->setGitEnabled(project, true);
        m_store->ensureWorkspace(recent);
        const QDateTime fourMonths = QDateTime::currentDateTimeUtc().addMonths(-4);
        setLastOpened(stale, fourMonths);
        setLastOpened(project, fourMonths);
        setLastOpened(recent, QDateTime::currentDateTimeUtc().addMonths(-2));
        m_store->rememberTaskBoard(folder("stale/board"), stale);
        m_store->saveChatSession("s", stale, "t", "{}", 50);
        m_store->setValue("workspaceTheme:" + stale, "dark");
        m_store->setValue("workspaceTheme:" + project, "dark");

        m_store->pruneStaleWorkspaces(3);
        QCOMPARE(m_store->recentWorkspacePaths(12), QStringList({recent, project}));
        QCOMPARE(count("SELECT count(*) FROM task_board"), 0);
        QCOMPARE(count("SELECT count(*) FROM chat_session"), 0);
        QVERIFY(!m_store->contains("workspaceTheme:" + stale));
        QVERIFY(m_store->contains("workspaceTheme:" + project));
    }

    void recentListsOrder()
    {
        const QString a = folder("a"), b = folder("b"), c = folder("c"), d = folder("d");
        for (const QString &w : {a, b, c, d})
            m_store->ensureWorkspace(w);
        const QDateTime now = QDateTime::currentDateTimeUtc();
        setLastOpened(a, now.addDays(-4));
        setLastOpened(b, now.addDays(-3));
        setLastOpened(c, now.addDays(-2));
        setLastOpened(d, now.addDays(-1));
        m_store->setPinned(a, true);
        m_store->setPinned(c, true);
        m_store->setPinned(folder("no-row"), true); // creates nothing
        m_store->setMcpEnabled(b, true);

        const QList<Store::RecentWorkspace> recent = m_store->recentWorkspaces(50);
        QStringList order;
        for (const auto &w : recent)
            order << w.path;
        QCOMPARE(order, QStringList({c, a, d, b}));
        QVERIFY(recent[0].pinned);
        QCOMPARE(recent[3].name, QStringLiteral("b"));
        QVERIFY(recent[3].mcpEnabled);
        QVERIFY(!recent[3].gitEnabled);
        QCOMPARE(m_store->recentWorkspaces(2).size(), 2);
        QCOMPARE(m_store->recentWorkspacePaths(3), QStringList({d, c, b}));

        m_store->touchWorkspace(b);
        QCOMPARE(m_store->recentWorkspacePaths(1), QStringList{b});
    }

    void sessionJson()
    {
        const QString ws = folder("ws");
        QCOMPARE(m_store->workspaceSession(ws), QString());
        m_store->setWorkspaceSession(ws, "{\"tabs\":[]}");
        QCOMPARE(m_store->workspaceSession(ws), QStringLiteral("{\"tabs\":[]}"));
        m_store->setWorkspaceSession(ws, QString());
        QVERIFY(scalarOf("SELECT session_json FROM workspace").isNull());
        QCOMPARE(m_store->workspaceSession(ws), QString());
    }

    void forgetRemovesEverything()
    {
        const QString real = folder("real");
        const QString alias = m_base + "/alias";
        QVERIFY(QFile::link(real, alias));
        m_store->setGitEnabled(alias, true);
        m_store->rememberTaskBoard(folder("real/board"), real);
        m_store->saveChatSession("c", real, "t", "{}", 50);
        m_store->setValue("workspaceTheme:" + real, "x");
        m_store->setValue("workspaceTheme:" + alias, "legacy");
        m_store->setValue("workspaceDocumentProfile:" + real, "kept");

        m_store->forgetWorkspace(alias);
        QCOMPARE(count("SELECT count(*) FROM workspace"), 0);
        QCOMPARE(count("SELECT count(*) FROM task_board"), 0);
        QCOMPARE(count("SELECT count(*) FROM chat_session"), 0);
        QVERIFY(!m_store->contains("workspaceTheme:" + real));
        QVERIFY(!m_store->contains("workspaceTheme:" + alias));
        QVERIFY(m_store->contains("workspaceDocumentProfile:" + real));
    }

    void renameMovesEverythingTogether()
    {
        const QString oldPath = folder("old");
        const QString board = folder("old/board");
        const QString outsideBoard = folder("oldish/board");
        m_store->setGitEnabled(oldPath, true);
        m_store->rememberTaskBoard(board, oldPath);
        m_store->rememberTaskBoard(outsideBoard, oldPath);
        m_store->saveChatSession("c", oldPath, "t", "{}", 50);
        m_store->setValue("workspaceTheme:" + oldPath, "dark");
        m_store->setValue("workspaceColor:" + oldPath, "red");
        m_store->setValue("workspaceColor:" + oldPath + "ish", "kept");

        const QString newPath = m_base + "/new";
        QVERIFY(QDir().rename(oldPath, newPath));
        QVERIFY(m_store->renameWorkspace(oldPath, newPath));

        QCOMPARE(column(m_db, "SELECT path || '|' || name || '|' || git_enabled FROM workspace"),
                 QStringList{newPath + "|new|1"});
        QCOMPARE(m_store->taskBoards(newPath), QStringList({newPath + "/board", outsideBoard}));
        QCOMPARE(m_store->chatSessions(newPath, 50).size(), 1);
        QCOMPARE(m_store->value("workspaceTheme:" + newPath).toString(), QStringLiteral("dark"));
        QCOMPARE(m_store->value("workspaceColor:" + newPath).toString(), QStringLiteral("red"));
        QVERIFY(!m_store->contains("workspaceTheme:" + oldPath));
        QVERIFY(m_store->contains("workspaceColor:" + oldPath + "ish"));
        QCOMPARE(count("SELECT count(*) FROM task_board WHERE workspace = '" + oldPath + "'"), 0);
        QCOMPARE(count("SELECT count(*) FROM chat_session WHERE workspace = '" + oldPath + "'"), 0);
    }

    void failedRenameChangesNothing()
    {
        const QString a = folder("a");
        const QString b = folder("b");
        m_store->ensureWorkspace(a);
        m_store->ensureWorkspace(b); // the target's row exists: the rename must fail
        m_store->rememberTaskBoard(folder("a/board"), a);
        m_store->saveChatSession("c", a, "t", "{}", 50);
        m_store->setValue("workspaceTheme:" + a, "dark");

        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression("^Store: falha ao gravar \\( workspace/rename \\)"));
        QVERIFY(!m_store->renameWorkspace(a, b));
        QCOMPARE(count("SELECT count(*) FROM workspace"), 2);
        QCOMPARE(scalarOf("SELECT workspace FROM task_board").toString(), a);
        QCOMPARE(scalarOf("SELECT workspace FROM chat_session").toString(), a);
        QVERIFY(m_store->contains("workspaceTheme:" + a));

        // a folder without a row: nothing moves
        m_store->rememberTaskBoard(folder("norow/board"), folder("norow"));
        QVERIFY(!m_store->renameWorkspace(m_base + "/norow", m_base + "/elsewhere"));
        QCOMPARE(count("SELECT count(*) FROM workspace"), 2);
        QCOMPARE(count("SELECT count(*) FROM task_board WHERE workspace = '" + m_base + "/norow'"),
                 1);
    }

    void closedAndReadOnlyStoresDoNothing()
    {
        const QString ws = folder("ws");
        m_store->ensureWorkspace(ws);
        m_store->close();
        QVERIFY(m_store->recentWorkspaces(50).isEmpty());
        QVERIFY(!m_store->gitEnabled(ws));
        m_store->setGitEnabled(ws, true);
        QCOMPARE(count("SELECT git_enabled FROM workspace"), 0);

        QVERIFY(exec(m_db, {"UPDATE app_setting SET value = '99' WHERE key = 'appVersion'"}));
        m_store = std::make_unique<Store>(m_db);
        QVERIFY(m_store->isReadOnly());
        QCOMPARE(m_store->recentWorkspacePaths(12), QStringList{ws});
        m_store->setGitEnabled(ws, true);
        m_store->forgetWorkspace(ws);
        m_store->saveChatSession("c", ws, "t", "{}", 50);
        QVERIFY(!m_store->renameWorkspace(ws, m_base + "/x"));
        QCOMPARE(count("SELECT count(*) FROM workspace"), 1);
        QCOMPARE(count("SELECT git_enabled FROM workspace"), 0);
        QCOMPARE(count("SELECT count(*) FROM chat_session"), 0);
    }
};

QTEST_GUILESS_MAIN(TestStoreWorkspaces)
#include "tst_storeworkspaces.moc"
