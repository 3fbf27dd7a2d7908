#include "support/programbinary.h"
#include "support/usedprofile.h"

#include <QLocalSocket>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

// The real program, started twice as separate processes.
class TestStartup : public QObject
{
    Q_OBJECT

    QString m_binary;

    struct Env
    {
        QTemporaryDir root;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();

        Env()
        {
            for (const char *sub : {"profile", "run", "data", "config", "ws"})
                QDir(root.path()).mkpath(QLatin1String(sub));
            ::chmod(QFile::encodeName(path("run")).constData(), 0700);
            env.insert(QStringLiteral("ORVELLE_PROFILE_DIR"), path("profile"));
            env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path("run"));
            env.insert(QStringLiteral("XDG_DATA_HOME"), path("data"));
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), path("config"));
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            env.remove(QStringLiteral("ZU_MEM_TRACE"));
            env.remove(QStringLiteral("ZU_MEM_PROBE"));
        }
        QString path(const char *sub) const { return root.filePath(QLatin1String(sub)); }
    };

    static QStringList traceLabels(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QStringList labels;
        for (const QByteArray &line : f.readAll().split('\n')) {
            const int at = line.indexOf("  ", line.indexOf("MB") + 4);
            if (at > 0)
                labels << QString::fromUtf8(line.mid(at).trimmed());
        }
        return labels;
    }

    static QString storedValue(const QString &db, const QString &key)
    {
        QProcess sqlite;
        sqlite.start(
            QStringLiteral("sqlite3"),
            {db, QStringLiteral("SELECT value FROM app_setting WHERE key = '%1'").arg(key)});
        sqlite.waitForFinished(10000);
        return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed();
    }

private slots:
    void initTestCase()
    {
        m_binary = programBinary();
        if (!QFileInfo(m_binary).isExecutable())
            QSKIP("the program is not built");
    }

    void secondInstanceHandsOverAndLeaves()
    {
        Env e;
        const QString trace = e.root.filePath(QStringLiteral("trace.txt"));
        QProcess primary;
        QProcessEnvironment primaryEnv = e.env;
        primaryEnv.insert(QStringLiteral("ZU_MEM_TRACE"), trace);
        primary.setProcessEnvironment(primaryEnv);
        // A window without a folder opens the last folder, here the working folder; the profile
        // has run before, so there is no first-run welcome workspace.
        QDir().mkpath(e.path("start"));
        QVERIFY(markProfileUsed(e.path("profile"), e.path("start")));
        primary.setWorkingDirectory(e.path("start"));
        primary.start(m_binary, {});
        QVERIFY(primary.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(traceLabels(trace).contains(QStringLiteral("main: pronto")),
                                 20000);

        const QStringList expected = {QStringLiteral("main: QApplication"),
                                      QStringLiteral("main: fontes embutidas"),
                                      QStringLiteral("main: instancia primaria"),
                                      QStringLiteral("main: extrator de PDF"),
                                      QStringLiteral("main: idioma e tradutores"),
                                      QStringLiteral("main: estilo"),
                                      QStringLiteral("main: Store e migracoes"),
                                      QStringLiteral("main: initPrimaryState"),
                                      QStringLiteral("createWindow: construtor"),
                                      QStringLiteral("createWindow: show"),
                                      QStringLiteral("main: janelas abertas"),
                                      QStringLiteral("main: bandeja"),
                                      QStringLiteral("main: pronto")};
        // The window's own construction lines ("janela: ...") fall between these.
        QStringList startLabels = traceLabels(trace);
        startLabels.removeIf(
            [](const QString &label) { return label.startsWith(QLatin1String("janela: ")); });
        QCOMPARE(startLabels.mid(0, expected.size()), expected);

        QProcess second;
        second.setProcessEnvironment(e.env);
        second.start(m_binary, {e.path("ws")});
        QVERIFY(second.waitForFinished(10000));
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        // The running instance made the window for the folder.
        QTRY_COMPARE_WITH_TIMEOUT(
            traceLabels(trace).count(QStringLiteral("createWindow: construtor")), 2, 10000);

        primary.terminate();
        QVERIFY(primary.waitForFinished(10000));
        QCOMPARE(primary.exitCode(), 0);
        const QString db = e.root.filePath(QStringLiteral("profile/orvelle.db"));
        QCOMPARE(
            storedValue(db, QStringLiteral("lastOpenWindows")),
            QStringLiteral("{\"folders\":[\"%1\",\"%2\"]}").arg(e.path("start"), e.path("ws")));
        QCOMPARE(storedValue(db, QStringLiteral("replicaId")).size(), 8);
        // The socket goes with the primary.
        QCOMPARE(QDir(e.path("run")).entryList(QDir::System | QDir::Files), QStringList());
    }

    // A notice that came in just before the end is still in the stored feed afterwards.
    void lastNoticeSurvivesTheEnd()
    {
        Env e;
        const QString trace = e.root.filePath(QStringLiteral("trace.txt"));
        QProcessEnvironment env = e.env;
        env.insert(QStringLiteral("ZU_MEM_TRACE"), trace);
        QVERIFY(markProfileUsed(e.path("profile"), e.path("ws")));
        QProcess primary;
        primary.setProcessEnvironment(env);
        primary.setWorkingDirectory(e.path("ws"));
        primary.start(m_binary, {});
        QVERIFY(primary.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(traceLabels(trace).contains(QStringLiteral("main: pronto")),
                                 20000);

        QLocalSocket client;
        client.connectToServer(e.path("run") + QStringLiteral("/Orvelle-IPC-")
                               + QString::number(::getuid()));
        QVERIFY(client.waitForConnected(5000));
        client.write("NOTIFY\nAviso final\nAntes de sair");
        QVERIFY(client.waitForBytesWritten(5000));
        client.disconnectFromServer();
        // Handled, but well before the feed's own delayed write.
        QTest::qWait(300);
        primary.terminate();
        QVERIFY(primary.waitForFinished(10000));
        QCOMPARE(primary.exitCode(), 0);
        const QString feed = storedValue(e.root.filePath(QStringLiteral("profile/orvelle.db")),
                                         QStringLiteral("activityFeed"));
        QVERIFY2(feed.contains(QStringLiteral("Aviso final")), qPrintable(feed));
    }

    // A FIFO named on the command line or sent by another program is refused with a message;
    // the program never blocks on it and still ends at SIGTERM.
    void fifoIsNeverOpened()
    {
        Env e;
        const QString trace = e.root.filePath(QStringLiteral("trace.txt"));
        const QString fifo = e.path("ws") + QStringLiteral("/f.txt");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QProcessEnvironment env = e.env;
        env.insert(QStringLiteral("ZU_MEM_TRACE"), trace);
        QVERIFY(markProfileUsed(e.path("profile"), e.path("ws")));
        QProcess primary;
        primary.setProcessEnvironment(env);
        primary.setWorkingDirectory(e.path("ws"));
        primary.start(m_binary, {fifo});
        QVERIFY(primary.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(traceLabels(trace).contains(QStringLiteral("main: pronto")),
                                 20000);

        QLocalSocket client;
        client.connectToServer(e.path("run") + QStringLiteral("/Orvelle-IPC-")
                               + QString::number(::getuid()));
        QVERIFY(client.waitForConnected(5000));
        client.write(QStringLiteral("OPENFILE\n%1").arg(fifo).toUtf8());
        QVERIFY(client.waitForBytesWritten(5000));
        client.disconnectFromServer();
        QTest::qWait(500);
        primary.terminate();
        QVERIFY(primary.waitForFinished(10000));
        QCOMPARE(primary.exitStatus(), QProcess::NormalExit);
    }

    void traceNeedsAFile()
    {
        Env e;
        QProcessEnvironment env = e.env;
        env.insert(QStringLiteral("ZU_MEM_TRACE"), QString());
        QVERIFY(markProfileUsed(e.path("profile"), e.root.path()));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(e.root.path());
        p.start(m_binary, {});
        QVERIFY(p.waitForStarted());
        // The profile exists already; the single-instance socket shows the start went on.
        QTRY_VERIFY_WITH_TIMEOUT(
            !QDir(e.path("run")).entryList(QDir::System | QDir::Files).isEmpty(), 20000);
        QTest::qWait(300);
        p.terminate();
        QVERIFY(p.waitForFinished(10000));
        QCOMPARE(QDir(e.root.path()).entryList(QDir::Files), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestStartup)
#include "tst_startup.moc"
