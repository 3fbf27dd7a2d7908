#include "ai/bridge/ipcclient.h"
#include "app/config/appconfig.h"
#include "app/core/appcore.h"
#include "app/core/connectionpool.h"
#include "app/core/ipcbridge.h"
#include "platform/profilelock.h"
#include "support/mainwindows.h"
#include "app/store/openwindows.h"
#include "app/store/store.h"
#include "tasks/activitycenter.h"
#include "tasks/activityfeed.h"
#include "window/mainwindow.h"

#include <QCloseEvent>
#include <QLocalSocket>
#include <QtTest>

#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include <memory>
#include <vector>

#include <sys/stat.h>

namespace {

// A window that records what it was asked to open, and can refuse to close.
class RecordingWindow : public MainWindow
{
public:
    using MainWindow::MainWindow;
    QStringList opened;
    QStringList inTabs;
    bool refuseClose = false;
    int sessionsSaved = 0;

    void saveSession() override
    {
        ++sessionsSaved;
        MainWindow::saveSession();
    }

    void openFile(const QString &path) override
    {
        opened << path;
        MainWindow::openFile(path);
    }
    void openInTab(const QString &path, int mode) override
    {
        inTabs << path;
        MainWindow::openInTab(path, mode);
    }

protected:
    void closeEvent(QCloseEvent *event) override
    {
        if (refuseClose) {
            event->ignore();
            return;
        }
        MainWindow::closeEvent(event);
    }
};

RecordingWindow *rec(MainWindow *w)
{
    return static_cast<RecordingWindow *>(w);
}

} // namespace

class TestAppCore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_profile;
    QTemporaryDir m_runtime;
    QTemporaryDir m_files;

    std::unique_ptr<AppCore> makeCore(bool ready = true)
    {
        auto core = std::make_unique<AppCore>();
        core->setWindowFactory([](const QString &root, int mode) -> MainWindow * {
            return new RecordingWindow(root, mode);
        });
        [&] {
            QVERIFY(core->startSingleInstance({QString()}));
        }();
        if (ready)
            core->markReady();
        return core;
    }

    // Writes the chunks with a pause between them, closes, and returns what came back.
    QByteArray exchange(const QList<QByteArray> &chunks, bool waitForReply = true)
    {
        QLocalSocket client;
        client.connectToServer(ipcclient::serverName());
        if (!client.waitForConnected(1000))
            return "no connection";
        for (int i = 0; i < chunks.size(); ++i) {
            if (i > 0)
                QTest::qWait(60);
            client.write(chunks.at(i));
            client.flush();
        }
        if (!waitForReply) {
            client.disconnectFromServer();
            return QByteArray();
        }
        QByteArray reply;
        QElapsedTimer waited;
        waited.start();
        while (client.state() != QLocalSocket::UnconnectedState && waited.elapsed() < 10000) {
            QTest::qWait(10);
            reply += client.readAll();
        }
        if (client.state() != QLocalSocket::UnconnectedState)
            return "still open";
        return reply + client.readAll();
    }

    QString folder(const QString &name)
    {
        QDir(m_files.path()).mkpath(name);
        return QDir(m_files.path()).filePath(name);
    }

    QString file(const QString &name)
    {
        const QString path = QDir(m_files.path()).filePath(name);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        return path;
    }

    static QString storedWindows()
    {
        return Store::instance().value(QLatin1String(openwindows::storeKey)).toString();
    }

private slots:
    void initTestCase()
    {
        qputenv("ORVELLE_PROFILE_DIR", m_profile.path().toUtf8());
        ::chmod(QFile::encodeName(m_runtime.path()).constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        QCoreApplication::setApplicationName(QStringLiteral("Orvelle"));
        QCoreApplication::setOrganizationName(QStringLiteral("Orvelle"));
    }

    void cleanup() { deleteMainWindows(); }

    // Notices of other local programs reach the activity feed.
    void externalNoticeReachesFeed()
    {
        auto core = makeCore();
        const int before = int(ActivityCenter::instance()->messages().size());
        exchange({QByteArray("NOTIFY\nBuild pronto\nTudo certo")}, false);
        QTRY_COMPARE(int(ActivityCenter::instance()->messages().size()), before + 1);
        bool found = false;
        for (const activityfeed::Message &m : ActivityCenter::instance()->messages()) {
            if (m.title == QLatin1String("Build pronto")) {
                QCOMPARE(m.source, QStringLiteral("external"));
                QCOMPARE(m.text, QStringLiteral("Tudo certo"));
                found = true;
            }
        }
        QVERIFY(found);
    }

    // Ending the session keeps the windows open but writes each one's session first.
    void sessionEndSavesWindowSessions()
    {
        auto core = makeCore();
        const int before = int(core->windows().size());
        core->showWindowFor(folder(QStringLiteral("sessao")));
        QCOMPARE(int(core->windows().size()), before + 1);
        core->endSession();
        for (MainWindow *w : core->windows())
            QCOMPARE(rec(w)->sessionsSaved, 1);
        QVERIFY(QApplication::topLevelWidgets().contains(core->windows().last()));
    }

    void secondStartHandsOver()
    {
        auto primary = makeCore();
        const QString ws = folder(QStringLiteral("entregue"));
        AppCore second;
        QVERIFY(!second.startSingleInstance({ws, QStringLiteral("STANDALONE")}));
        QTRY_COMPARE(primary->windows().size(), 2);
        QCOMPARE(primary->windows().at(0)->rootPath(), ws);
        QVERIFY(primary->windows().at(1)->isExplorer());
    }

    // A message is what the peer wrote until it closed, not its first chunk.
    void messageSplitOverWrites()
    {
        auto core = makeCore();
        const QString ws = folder(QStringLiteral("dividida"));
        const QByteArray bytes = ws.toUtf8();
        exchange({bytes.left(5), bytes.mid(5)}, false);
        QTRY_COMPARE(core->windows().size(), 1);
        QCOMPARE(core->windows().first()->rootPath(), ws);
    }

    void earlyMessagesWaitForReady()
    {
        auto core = makeCore(false);
        const QString a = folder(QStringLiteral("cedo-a"));
        const QString b = folder(QStringLiteral("cedo-b"));
        exchange({a.toUtf8()}, false);
        exchange({b.toUtf8()}, false);
        QTest::qWait(200);
        QVERIFY(core->windows().isEmpty());
        core->markReady();
        QCOMPARE(core->windows().size(), 2);
        QCOMPARE(core->windows().at(0)->rootPath(), a);
        QCOMPARE(core->windows().at(1)->rootPath(), b);
    }

    // "AI" then a pause before the line feed is still a bridge request.
    void bridgeKindCutShort()
    {
        auto core = makeCore();
        const QByteArray reply = exchange({"AI", "\n5\nnada\n"});
        QCOMPARE(reply, QByteArray("ERR\nAI model not found or not enabled for MCP: nada"));
        QVERIFY(core->windows().isEmpty());
    }

    void aiPrefixAndPermission()
    {
        auto core = makeCore();
        ApiProvider p;
        p.id = QStringLiteral("p1");
        p.baseUrl = QStringLiteral("http://127.0.0.1:9");
        p.model = QStringLiteral("m");
        p.allowMcp = true;
        ApiProvider off = p;
        off.id = QStringLiteral("p2");
        off.allowMcp = false;
        AppConfig::instance().setApiProviders({p, off});
        for (const QByteArray &ref : {QByteArray("p1"), QByteArray("api:p1")}) {
            const QByteArray payload = ref + "\nolá";
            const QByteArray reply = exchange(
                {"AI\n" + QByteArray::number(payload.size()) + "\n" + payload + "sobra"});
            // Both forms reach the provider and run with the prefix.
            QCOMPARE(reply, QByteArray("ERR\nProvedor de IA não encontrado: api:p1"));
        }
        QCOMPARE(exchange({"AI\n2\np2"}),
                 QByteArray("ERR\nAI model not found or not enabled for MCP: p2"));
    }

    // A primary whose server is gone still holds its profile: a second start never becomes
    // a second primary on the same databases.
    void profileHeldElsewhereIsNotSharedWithASecondPrimary()
    {
        QProcess holder;
        holder.start("flock", {"-o", m_profile.filePath(".orvelle.lock"), "sleep", "30"});
        QVERIFY(holder.waitForStarted());
        QTRY_VERIFY([&] {
            ProfileLock probe;
            return !probe.acquire(m_profile.path());
        }());
        AppCore core;
        QVERIFY(!core.startSingleInstance({QString()}));
        QVERIFY2(core.startError().contains("perfil"), qPrintable(core.startError()));
        holder.kill();
        holder.waitForFinished();
    }

    // Qt closes its server when accept() fails for want of descriptors; the primary listens
    // again once descriptors are free.
    void serverListensAgainAfterAcceptFails()
    {
        auto core = makeCore();
        QVERIFY(core->localServer()->isListening());
        // Sockets made while descriptors are free, connected when none are left: the
        // server's accept() then fails.
        const QByteArray path = QFile::encodeName(core->localServer()->fullServerName());
        std::vector<int> fds;
        for (int i = 0; i < 4; ++i)
            fds.push_back(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
        rlimit old{};
        QCOMPARE(::getrlimit(RLIMIT_NOFILE, &old), 0);
        int highest = 0;
        for (const QString &name : QDir("/proc/self/fd").entryList(QDir::NoDotAndDotDot | QDir::AllEntries))
            highest = qMax(highest, name.toInt());
        // Fill every gap below the highest descriptor, so none is left under the limit.
        std::vector<int> fillers;
        for (int fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC); fd >= 0 && fd <= highest;
             fd = ::open("/dev/null", O_RDONLY | O_CLOEXEC))
            fillers.push_back(fd);
        rlimit tight = old;
        tight.rlim_cur = rlim_t(highest + 1);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &tight), 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::strncpy(addr.sun_path, path.constData(), sizeof(addr.sun_path) - 1);
        for (int fd : fds)
            QCOMPARE(::connect(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!core->localServer()->isListening(), 2000);
        QCOMPARE(::setrlimit(RLIMIT_NOFILE, &old), 0);
        for (int fd : fds)
            ::close(fd);
        for (int fd : fillers)
            ::close(fd);
        QTRY_VERIFY_WITH_TIMEOUT(core->localServer()->isListening(), 5000);
        const QString ws = folder(QStringLiteral("depois"));
        exchange({ws.toUtf8()}, false);
        QTRY_COMPARE(core->windows().size(), 1);
    }

    // Idle connections cannot pile up: past the cap the one idle the longest goes first.
    void connectionsAreCapped()
    {
        auto core = makeCore();
        std::vector<std::unique_ptr<QLocalSocket>> clients;
        for (int i = 0; i < ConnectionPool::DefaultMaxConnections + 6; ++i) {
            auto client = std::make_unique<QLocalSocket>();
            client->connectToServer(ipcclient::serverName());
            QVERIFY(client->waitForConnected(1000));
            clients.push_back(std::move(client));
            QTest::qWait(2);
        }
        QTRY_COMPARE(core->connections()->count(), ConnectionPool::DefaultMaxConnections);
        QTRY_COMPARE(clients.front()->state(), QLocalSocket::UnconnectedState);
        QCOMPARE(clients.back()->state(), QLocalSocket::ConnectedState);
    }

    // Requests that announce large payloads hold their room across all connections; past
    // the cap a new one is refused at once instead of taking more memory.
    void bridgeBytesAreCappedAcrossConnections()
    {
        auto core = makeCore();
        const qint64 each = ipcbridge::maxPayloadBytes;
        const int fit = int(ConnectionPool::DefaultMaxBytes / each);
        std::vector<std::unique_ptr<QLocalSocket>> clients;
        for (int i = 0; i < fit; ++i) {
            auto client = std::make_unique<QLocalSocket>();
            client->connectToServer(ipcclient::serverName());
            QVERIFY(client->waitForConnected(1000));
            client->write("HTTP\n" + QByteArray::number(each) + "\n{");
            client->flush();
            clients.push_back(std::move(client));
        }
        QTRY_COMPARE(core->connections()->reservedBytes(), fit * each);
        QCOMPARE(exchange({"HTTP\n" + QByteArray::number(each) + "\n{"}).left(4),
                 QByteArray("ERR\n"));
        clients.front()->abort();
        QTRY_COMPARE(core->connections()->reservedBytes(), (fit - 1) * each);
    }

    void refusedRequestsCloseWithoutReply_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::newRow("negative") << QByteArray("DB\n-1\n{}");
        QTest::newRow("too big") << QByteArray("HTTP\n67108865\n");
        QTest::newRow("long header") << (QByteArray("SFTP\n") + QByteArray(70, '1'));
    }

    void refusedRequestsCloseWithoutReply()
    {
        QFETCH(QByteArray, request);
        auto core = makeCore();
        QCOMPARE(exchange({request}), QByteArray());
    }

    void bridgeFilesOutsideEveryWorkspaceAreRefused()
    {
        auto core = makeCore();
        const QString ws = folder(QStringLiteral("ws-bridge"));
        core->showWindowFor(ws);
        const QString outside = file(QStringLiteral("fora/c.zuc"));
        const QByteArray noWindow(
            "ERR\nNo Orvelle window has this folder open: open the folder in Orvelle and try "
            "again.");
        const auto request = [](const char *kind, const char *member, const QString &path) {
            const QByteArray payload = "{\"" + QByteArray(member) + "\":\"" + path.toUtf8() + "\"}";
            return QByteArray(kind) + "\n" + QByteArray::number(payload.size()) + "\n" + payload;
        };
        QCOMPARE(exchange({request("DB", "zuc", outside)}), noWindow);
        QCOMPARE(exchange({request("HTTP", "path", outside)}), noWindow);
        // A ".." that leads out of the workspace is outside too.
        QCOMPARE(exchange({request("DB", "zuc", ws + QStringLiteral("/../fora/c.zuc"))}), noWindow);
        QVERIFY(exchange({request("DB", "zuc", ws + QStringLiteral("/c.zuc"))}) != noWindow);
        QCOMPARE(exchange({"DB\n2\n{}"}), noWindow);
    }

    void windowsForFoldersAndFiles()
    {
        auto core = makeCore();
        const QString ws = folder(QStringLiteral("ws"));
        core->showWindowFor(ws);
        core->showWindowFor(ws + QStringLiteral("/"));
        QCOMPARE(core->windows().size(), 1);
        RecordingWindow *w = rec(core->windows().first());

        const QString top = file(QStringLiteral("ws/nota.md"));
        core->showWindowFor(top);
        QCOMPARE(w->opened, QStringList{top});
        const QString deep = file(QStringLiteral("ws/a/b/nota.md"));
        core->showWindowFor(deep);
        QCOMPARE(w->inTabs.last(), deep);
        const QString outside = file(QStringLiteral("outra/nota.md"));
        core->showWindowFor(outside);
        QCOMPARE(core->windows().size(), 2);
        QCOMPARE(core->windows().at(1)->rootPath(), folder(QStringLiteral("outra")));

        core->handleInstanceMessage(QStringLiteral("OPENFILE\n")
                                    + file(QStringLiteral("tab/quadro.zud")));
        QCOMPARE(core->windows().size(), 3);
        QVERIFY(!core->windows().at(2)->isExplorer());
        const QString image = file(QStringLiteral("soltos/foto.png"));
        core->handleInstanceMessage(QStringLiteral("OPENFILE\n") + image);
        QCOMPARE(core->windows().size(), 4);
        QVERIFY(core->windows().at(3)->isExplorer());
        QCOMPARE(rec(core->windows().at(3))->opened, QStringList{image});

        const openwindows::Record stored = openwindows::parse(storedWindows());
        QCOMPARE(stored.folders.size(), 3);
        QVERIFY(stored.standalone);
    }

    void restoreLastSession()
    {
        const QString a = folder(QStringLiteral("restaurar"));
        openwindows::Record r;
        r.folders = {a, a + QStringLiteral("/"), folder(QStringLiteral("sumida")) + "x"};
        r.standalone = true;
        Store::instance().setValue(QLatin1String(openwindows::storeKey), openwindows::serialize(r));
        AppConfig::instance().setStartupRestore(1);
        auto core = makeCore();
        core->openDefaultWindow();
        QCOMPARE(core->windows().size(), 2);
        QCOMPARE(core->windows().at(0)->rootPath(), a);
        QVERIFY(core->windows().at(1)->isExplorer());
    }

    void closingAWindowUpdatesTheRecord()
    {
        auto core = makeCore();
        core->showWindowFor(folder(QStringLiteral("c1")));
        core->showWindowFor(folder(QStringLiteral("c2")));
        core->windows().first()->close();
        QCOMPARE(openwindows::parse(storedWindows()).folders,
                 QStringList{folder(QStringLiteral("c2"))});
    }

    // Runs last: a complete quit asks the application to quit.
    void quitStopsAtTheFirstRefusal()
    {
        auto core = makeCore();
        for (const char *name : {"q1", "q2", "q3"})
            core->showWindowFor(folder(QLatin1String(name)));
        QPointer<MainWindow> first = core->windows().at(0);
        rec(core->windows().at(1))->refuseClose = true;
        core->quitApp();
        QTRY_VERIFY(!first);
        QCOMPARE(core->windows().size(), 2);
        QCOMPARE(openwindows::parse(storedWindows()).folders,
                 QStringList({folder(QStringLiteral("q2")), folder(QStringLiteral("q3"))}));

        // Now the second one agrees: every window closes and the list written when the quit
        // began stays.
        rec(core->windows().at(0))->refuseClose = false;
        QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
        core->quitApp();
        QTRY_VERIFY(core->windows().isEmpty());
        QCOMPARE(openwindows::parse(storedWindows()).folders,
                 QStringList({folder(QStringLiteral("q2")), folder(QStringLiteral("q3"))}));
    }
};

QTEST_MAIN(TestAppCore)
#include "tst_appcore.moc"
