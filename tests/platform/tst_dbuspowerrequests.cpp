#include "platform/dbuspowerrequests.h"

#include <QDBusConnection>
#include <QDBusUnixFileDescriptor>
#include <QMutex>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>
#include <QtTest>

#include <poll.h>
#include <unistd.h>

namespace {

// What the stand-in services on the private bus were asked.
struct Seen
{
    QMutex mutex;
    QStringList calls;
    int readEnd = -1; // the other end of the last lock handed out

    void add(const QString &call)
    {
        QMutexLocker lock(&mutex);
        calls << call;
    }
    QStringList all()
    {
        QMutexLocker lock(&mutex);
        return calls;
    }
};

// logind's manager on a private bus: hands out the write end of a pipe as the lock, so the test
// sees the lock end when the pipe's read end reports the hang-up.
class FakeLogin : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")

public:
    explicit FakeLogin(Seen *seen)
        : m_seen(seen)
    {}

public slots:
    QDBusUnixFileDescriptor
    Inhibit(const QString &what, const QString &who, const QString &why, const QString &mode)
    {
        m_seen->add(QStringList{what, who, why, mode}.join(QLatin1Char('|')));
        int fds[2];
        if (::pipe(fds) != 0)
            return {};
        m_seen->readEnd = fds[0];
        QDBusUnixFileDescriptor lock(fds[1]);
        ::close(fds[1]);
        return lock;
    }

private:
    Seen *m_seen;
};

class FakeScreenSaver : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.ScreenSaver")

public:
    explicit FakeScreenSaver(Seen *seen)
        : m_seen(seen)
    {}

public slots:
    uint Inhibit(const QString &application, const QString &reason)
    {
        m_seen->add(QStringLiteral("Inhibit|%1|%2").arg(application, reason));
        return 42;
    }
    void UnInhibit(uint cookie) { m_seen->add(QStringLiteral("UnInhibit|%1").arg(cookie)); }

private:
    Seen *m_seen;
};

bool hungUp(int fd)
{
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 0) <= 0)
        return false;
    char c;
    return ::read(fd, &c, 1) == 0;
}

} // namespace

class TestDbusPowerRequests : public QObject
{
    Q_OBJECT

    QProcess m_daemon;
    QString m_address;
    QThread m_serviceThread;
    Seen m_seen;

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty())
            QSKIP("needs dbus-daemon");
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--session"),
                        QStringLiteral("--print-address"),
                        QStringLiteral("--nofork")});
        QVERIFY(m_daemon.waitForStarted());
        QTRY_VERIFY(m_daemon.canReadLine());
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
        QVERIFY(!m_address.isEmpty());

        // The services answer on a thread of their own: the requests block while they wait.
        m_serviceThread.start();
        auto *login = new FakeLogin(&m_seen);
        auto *saver = new FakeScreenSaver(&m_seen);
        login->moveToThread(&m_serviceThread);
        saver->moveToThread(&m_serviceThread);
        connect(&m_serviceThread, &QThread::finished, login, &QObject::deleteLater);
        connect(&m_serviceThread, &QThread::finished, saver, &QObject::deleteLater);
        QDBusConnection service = QDBusConnection::connectToBus(m_address, QStringLiteral("svc"));
        QVERIFY(service.isConnected());
        QVERIFY(service.registerObject(
            QStringLiteral("/org/freedesktop/login1"), login, QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerObject(QStringLiteral("/org/freedesktop/ScreenSaver"),
                                       saver,
                                       QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerService(QStringLiteral("org.freedesktop.login1")));
        QVERIFY(service.registerService(QStringLiteral("org.freedesktop.ScreenSaver")));
    }

    void cleanupTestCase()
    {
        m_serviceThread.quit();
        m_serviceThread.wait();
        m_daemon.kill();
        m_daemon.waitForFinished();
    }

    // The system request is a logind lock on sleep and idle, held exactly while it is set.
    void systemRequestHoldsALogindLock()
    {
        QDBusConnection client = QDBusConnection::connectToBus(m_address, QStringLiteral("c1"));
        DbusPowerRequests requests(client, client);
        QVERIFY(requests.create(PowerRequests::System, QStringLiteral("Tarefa em execução")));
        requests.set(PowerRequests::System);
        QVERIFY(
            m_seen.all().contains(QStringLiteral("sleep:idle|Orvelle|Tarefa em execução|block")));
        const int readEnd = m_seen.readEnd;
        QVERIFY(readEnd >= 0);
        QVERIFY(!hungUp(readEnd));
        requests.clear(PowerRequests::System);
        QTRY_VERIFY(hungUp(readEnd));
        ::close(readEnd);
    }

    // The display request inhibits the screen saver and gives its cookie back when cleared.
    void displayRequestInhibitsTheScreenSaver()
    {
        QDBusConnection client = QDBusConnection::connectToBus(m_address, QStringLiteral("c2"));
        DbusPowerRequests requests(client, client);
        QVERIFY(requests.create(PowerRequests::Display, QStringLiteral("Manter a tela ligada")));
        requests.set(PowerRequests::Display);
        QVERIFY(m_seen.all().contains(QStringLiteral("Inhibit|Orvelle|Manter a tela ligada")));
        requests.clear(PowerRequests::Display);
        QTRY_VERIFY(m_seen.all().contains(QStringLiteral("UnInhibit|42")));
    }

    // Without the services nothing can be created.
    void missingServices()
    {
        const QDBusConnection none(QStringLiteral("no-such-bus"));
        DbusPowerRequests requests(none, none);
        QVERIFY(!requests.create(PowerRequests::System, QStringLiteral("x")));
        QVERIFY(!requests.create(PowerRequests::Display, QStringLiteral("x")));
        requests.set(PowerRequests::System);
    }
};

QTEST_GUILESS_MAIN(TestDbusPowerRequests)
#include "tst_dbuspowerrequests.moc"
