#include "ai/bridge/ipcclient.h"
#include "platform/localsocket.h"

#include <QtTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

class TestLocalSocket : public QObject
{
    Q_OBJECT

private slots:
    void runtimeFolderMustBePrivate()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString open = dir.filePath(QStringLiteral("aberta"));
        QVERIFY(QDir().mkpath(open));
        QVERIFY(::chmod(QFile::encodeName(open).constData(), 0755) == 0);
        const QString closed = dir.filePath(QStringLiteral("fechada"));
        QVERIFY(QDir().mkpath(closed));
        QVERIFY(::chmod(QFile::encodeName(closed).constData(), 0700) == 0);
        const QString link = dir.filePath(QStringLiteral("atalho"));
        QVERIFY(QFile::link(closed, link));

        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(closed));
        QCOMPARE(localsocket::runtimeFolder(), closed);
        QVERIFY(ipcclient::serverName().startsWith(closed + QStringLiteral("/Orvelle-IPC-")));
        QVERIFY(ipcclient::serverName().endsWith(QString::number(::getuid())));

        for (const QString &refused : {open, link}) {
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(refused));
            const QString folder = localsocket::runtimeFolder();
            QVERIFY(!folder.isEmpty());
            QVERIFY(folder != refused);
            struct stat st;
            QVERIFY(::lstat(QFile::encodeName(folder).constData(), &st) == 0);
            QCOMPARE(int(st.st_mode & 0777), 0700);
        }
        // The user name in the environment plays no part.
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(closed));
        qputenv("USER", "outro");
        qputenv("USERNAME", "outro");
        QVERIFY(!ipcclient::serverName().contains(QStringLiteral("outro")));
    }

    // A peer of another user is seen as such through the kernel.
    void peerOfAnotherUser()
    {
        if (::getuid() != 0)
            QSKIP("needs root to run a peer under another user");
        QTemporaryDir dir;
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        const QByteArray path = QFile::encodeName(dir.filePath(QStringLiteral("s")));
        const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un addr = {};
        addr.sun_family = AF_UNIX;
        qstrncpy(addr.sun_path, path.constData(), sizeof(addr.sun_path));
        QVERIFY(::bind(server, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) == 0);
        ::chmod(path.constData(), 0777);
        QVERIFY(::listen(server, 4) == 0);

        const pid_t child = ::fork();
        if (child == 0) {
            if (::setuid(65534) != 0)
                ::_exit(2);
            const int c = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (::connect(c, reinterpret_cast<sockaddr *>(&addr), sizeof(addr)) != 0)
                ::_exit(3);
            char b = 0;
            [[maybe_unused]] ssize_t n = ::read(c, &b, 1); // wait until the parent looked
            ::_exit(0);
        }
        const int accepted = ::accept(server, nullptr, nullptr);
        QVERIFY(accepted >= 0);
        QCOMPARE(localsocket::peerUserId(accepted), qint64(65534));
        QVERIFY(!localsocket::peerIsSameUser(accepted));
        ::close(accepted);
        int status = 0;
        ::waitpid(child, &status, 0);
        QCOMPARE(WEXITSTATUS(status), 0);

        int pair[2];
        QVERIFY(::socketpair(AF_UNIX, SOCK_STREAM, 0, pair) == 0);
        QVERIFY(localsocket::peerIsSameUser(pair[0]));
        ::close(pair[0]);
        ::close(pair[1]);
        ::close(server);
        QCOMPARE(localsocket::peerUserId(-1), qint64(-1));
    }
};

QTEST_GUILESS_MAIN(TestLocalSocket)
#include "tst_localsocket.moc"
