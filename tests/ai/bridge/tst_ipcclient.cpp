#include "ai/bridge/ipcclient.h"

#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <thread>

namespace {

// A listening socket under the client's server name whose one connection is served on a
// thread of its own by a scripted behaviour.
class FakeWindow
{
public:
    using Behaviour = std::function<void(int fd)>;

    explicit FakeWindow(Behaviour behaviour)
    {
        m_fd = listenAt(ipcclient::serverName());
        if (m_fd < 0)
            return;
        m_thread = std::thread([this, behaviour] {
            const int client = ::accept(m_fd, nullptr, nullptr);
            if (client < 0)
                return;
            behaviour(client);
            ::close(client);
        });
    }
    ~FakeWindow()
    {
        if (m_thread.joinable())
            m_thread.join();
        if (m_fd >= 0)
            ::close(m_fd);
        ::unlink(QFile::encodeName(ipcclient::serverName()).constData());
    }
    bool ok() const { return m_fd >= 0; }

    static int bindAt(const QString &name)
    {
        const QByteArray path = QFile::encodeName(name);
        ::unlink(path.constData());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr = {};
        addr.sun_family = AF_UNIX;
        qstrncpy(addr.sun_path, path.constData(), sizeof(addr.sun_path));
        if (::bind(fd, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

private:
    static int listenAt(const QString &name)
    {
        const int fd = bindAt(name);
        if (fd >= 0 && ::listen(fd, 4) != 0) {
            ::close(fd);
            return -1;
        }
        return fd;
    }

    int m_fd = -1;
    std::thread m_thread;
};

// Reads until the client stops sending for a moment, at most `max` bytes.
QByteArray readRequest(int fd, int quietMs = 150)
{
    QByteArray in;
    char buf[4096];
    for (;;) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        timeval tv{0, quietMs * 1000};
        if (::select(fd + 1, &set, nullptr, nullptr, &tv) <= 0)
            break;
        const ssize_t n = ::read(fd, buf, sizeof(buf));
        if (n <= 0)
            break;
        in.append(buf, n);
    }
    return in;
}

void writeBytes(int fd, const QByteArray &bytes)
{
    [[maybe_unused]] const ssize_t n = ::write(fd, bytes.constData(), size_t(bytes.size()));
}

} // namespace

class TestIpcClient : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_runtime;

private slots:
    void initTestCase()
    {
        QVERIFY(m_runtime.isValid());
        QVERIFY(::chmod(QFile::encodeName(m_runtime.path()).constData(), 0700) == 0);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }

    void noWindow()
    {
        QElapsedTimer clock;
        clock.start();
        QString error;
        bool reached = true;
        QByteArray reply = "stale";
        QVERIFY(!ipcclient::db("{}", &reply, &error, 5000, &reached));
        QCOMPARE(error, QStringLiteral("Orvelle is not running."));
        QVERIFY(!reached);
        QVERIFY(clock.elapsed() < 2000);
        QVERIFY(!ipcclient::askAi(QStringLiteral("m"), QStringLiteral("p"), nullptr, &error));
        QCOMPARE(error, QStringLiteral("Orvelle is not running."));
        QVERIFY(!ipcclient::open(QStringLiteral("/tmp/a.md"), 3));
        QVERIFY(!ipcclient::notify(QStringLiteral("t"), QStringLiteral("b")));
        // Null outputs are allowed.
        QVERIFY(!ipcclient::http("{}", nullptr, nullptr, 100, nullptr));
    }

    void answers_data()
    {
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("error");

        QTest::newRow("ok") << QList<QByteArray>{"OK\n{\"text\":\"x\"}"} << true
                            << QByteArray("{\"text\":\"x\"}") << QString();
        QTest::newRow("ok empty") << QList<QByteArray>{"OK\n"} << true << QByteArray() << QString();
        QTest::newRow("in pieces")
            << QList<QByteArray>{"O", "K\nab", "cd"} << true << QByteArray("abcd") << QString();
        QTest::newRow("err") << QList<QByteArray>{"ERR\nNo such connection: ç"} << false
                             << QByteArray() << QStringLiteral("No such connection: ç");
        QTest::newRow("err empty")
            << QList<QByteArray>{"ERR\n"} << false << QByteArray() << QString();
        QTest::newRow("ok without line feed") << QList<QByteArray>{"OK"} << false << QByteArray()
                                              << QStringLiteral("Malformed response from Orvelle.");
        QTest::newRow("other") << QList<QByteArray>{"hello"} << false << QByteArray()
                               << QStringLiteral("Malformed response from Orvelle.");
    }

    void answers()
    {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(bool, ok);
        QFETCH(QByteArray, reply);
        QFETCH(QString, error);

        QByteArray received;
        {
            FakeWindow window([&](int fd) {
                received = readRequest(fd);
                for (const QByteArray &piece : pieces) {
                    writeBytes(fd, piece);
                    QThread::msleep(30);
                }
            });
            QVERIFY(window.ok());
            QByteArray got;
            QString gotError;
            bool reached = false;
            QCOMPARE(ipcclient::http("{\"path\":\"a.zuh\"}", &got, &gotError, 5000, &reached), ok);
            QVERIFY(reached);
            QCOMPARE(got, reply);
            QCOMPARE(gotError, error);
        }
        QCOMPARE(received, QByteArray("HTTP\n16\n{\"path\":\"a.zuh\"}"));
    }

    void framing()
    {
        QByteArray received;
        {
            FakeWindow window([&](int fd) {
                received = readRequest(fd);
                writeBytes(fd, "OK\n");
            });
            QVERIFY(ipcclient::db(QByteArray(), nullptr, nullptr, 3000, nullptr));
        }
        QCOMPARE(received, QByteArray("DB\n0\n"));

        {
            FakeWindow window([&](int fd) {
                received = readRequest(fd);
                writeBytes(fd, "OK\nresposta é");
            });
            QString answer;
            QVERIFY(ipcclient::askAi(
                QStringLiteral("api:x"), QStringLiteral("olá\nmundo"), &answer, nullptr));
            QCOMPARE(answer, QStringLiteral("resposta é"));
        }
        const QByteArray payload = QStringLiteral("api:x\nolá\nmundo").toUtf8();
        QCOMPARE(received, "AI\n" + QByteArray::number(payload.size()) + '\n' + payload);
    }

    // A window that hangs up at once has still been reached: it refused the request, and
    // the caller must not tell the user to open Orvelle.
    void closedWithoutAnswer()
    {
        FakeWindow window([](int fd) { readRequest(fd, 50); });
        QString error;
        bool reached = false;
        QVERIFY(!ipcclient::sftp("{}", nullptr, &error, 5000, &reached));
        QVERIFY(reached);
        QVERIFY(error.contains(QStringLiteral("refused or is not supported")));
    }

    void silentUntilTimeout()
    {
        FakeWindow window([](int fd) {
            readRequest(fd, 50);
            QThread::msleep(3000);
            writeBytes(fd, "OK\nlate");
        });
        QElapsedTimer clock;
        clock.start();
        QString error;
        bool reached = false;
        QByteArray reply;
        QVERIFY(!ipcclient::sftp("{}", &reply, &error, 400, &reached));
        // Well before the late answer, with room for a loaded machine.
        QVERIFY(clock.elapsed() < 2500);
        QVERIFY(reached);
        QCOMPARE(error, QStringLiteral("No response from Orvelle (timeout)."));
        QVERIFY(reply.isEmpty());
    }

    void oneWay()
    {
        QByteArray received;
        {
            FakeWindow window([&](int fd) { received = readRequest(fd); });
            QVERIFY(ipcclient::open(QStringLiteral("/tmp/nota ç.md"), 42));
        }
        QCOMPARE(received, QStringLiteral("OPEN\n/tmp/nota ç.md\n42").toUtf8());
        {
            FakeWindow window([&](int fd) { received = readRequest(fd); });
            QVERIFY(ipcclient::notify(QStringLiteral("Título"), QStringLiteral("corpo")));
        }
        QCOMPARE(received, QStringLiteral("NOTIFY\nTítulo\ncorpo").toUtf8());
    }

    // A listener of another user under the same name counts as no window at all, and gets
    // nothing written to it.
    void listenerOfAnotherUser()
    {
        if (::getuid() != 0)
            QSKIP("needs root to run a listener under another user");
        const int fd = FakeWindow::bindAt(ipcclient::serverName());
        QVERIFY(fd >= 0);
        int pipeFds[2];
        QVERIFY(::pipe(pipeFds) == 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(pipeFds[0]);
            if (::setuid(65534) != 0 || ::listen(fd, 4) != 0)
                ::_exit(2);
            writeBytes(pipeFds[1], "r");
            const int client = ::accept(fd, nullptr, nullptr);
            const QByteArray got = client >= 0 ? readRequest(client, 300) : QByteArray();
            ::_exit(got.isEmpty() ? 0 : 3);
        }
        ::close(pipeFds[1]);
        char ready = 0;
        QCOMPARE(::read(pipeFds[0], &ready, 1), ssize_t(1));
        ::close(pipeFds[0]);

        QString error;
        bool reached = true;
        QVERIFY(!ipcclient::db("{\"secret\":1}", nullptr, &error, 2000, &reached));
        QCOMPARE(error, QStringLiteral("Orvelle is not running."));
        QVERIFY(!reached);

        int status = 0;
        ::waitpid(child, &status, 0);
        QCOMPARE(WEXITSTATUS(status), 0);
        ::close(fd);
        ::unlink(QFile::encodeName(ipcclient::serverName()).constData());
    }
};

QTEST_GUILESS_MAIN(TestIpcClient)
#include "tst_ipcclient.moc"
