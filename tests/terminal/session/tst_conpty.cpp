#include "terminal/session/cmdline.h"
#include "terminal/session/conpty.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

#include <atomic>
#include <cctype>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>

#include <dirent.h>
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

// Output of one session, collected as it arrives.
struct Collector
{
    QByteArray text;
    int finishedCount = 0;
    bool finishedAfterData = true;

    void attach(ConPty *pty)
    {
        QObject::connect(pty, &ConPty::dataReceived, pty, [this](const QByteArray &b) {
            if (finishedCount > 0)
                finishedAfterData = false;
            text += b;
        });
        QObject::connect(pty, &ConPty::finished, pty, [this] { ++finishedCount; });
    }
};

const QString bash = QStringLiteral("bash --noprofile --norc");

// The number printed after `key` in `text`, or 0.
pid_t idAfter(const QByteArray &text, const QByteArray &key)
{
    const int at = text.indexOf(key);
    if (at < 0)
        return 0;
    QByteArray digits;
    for (int i = at + key.size(); i < text.size() && std::isdigit(uchar(text[i])); ++i)
        digits += text[i];
    return digits.toInt();
}

// What a descriptor of this process refers to, or nothing.
QByteArray fdTarget(int fd)
{
    char path[64];
    std::snprintf(path, sizeof path, "/proc/self/fd/%d", fd);
    char target[256];
    const ssize_t n = ::readlink(path, target, sizeof target);
    return n > 0 ? QByteArray(target, int(n)) : QByteArray();
}

// Ended, also when no one has collected it yet.
bool processGone(pid_t pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray line = stat.readAll();
    const int close = line.lastIndexOf(')');
    return close < 0 || line.mid(close + 2, 1) == "Z";
}

} // namespace

class TestConPty : public QObject
{
    Q_OBJECT

private slots:
    void programOf_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("program");
        QTest::newRow("plain") << "bash --norc"
                               << "bash";
        QTest::newRow("alone") << "  zsh  "
                               << "zsh";
        QTest::newRow("quoted with spaces") << "\"/opt/my tools/run.bat\" -x y"
                                            << "/opt/my tools/run.bat";
        QTest::newRow("unclosed quote") << "\"/opt/a b"
                                        << "/opt/a b";
        QTest::newRow("empty") << ""
                               << "";
    }
    void programOf()
    {
        QFETCH(QString, line);
        QFETCH(QString, program);
        QCOMPARE(cmdline::programOf(line), program);
    }

    void shortProgramDeliversAllOutputThenOneFinish()
    {
        ConPty pty;
        Collector c;
        c.attach(&pty);
        QVERIFY(pty.start(QStringLiteral("printf \"one\\ntwo\\nthree\""), QString(), 80, 24));
        QVERIFY(pty.isRunning());
        QTRY_COMPARE_WITH_TIMEOUT(c.finishedCount, 1, 10000);
        QCOMPARE(c.text, QByteArray("one\r\ntwo\r\nthree"));
        QTest::qWait(300);
        QCOMPARE(c.finishedCount, 1);
        QVERIFY(c.finishedAfterData);
    }

    void shellRunsCommandsAndReportsExitCodes()
    {
        ConPty pty;
        Collector c;
        c.attach(&pty);
        QVERIFY(pty.start(bash, QDir::tempPath(), 80, 24, {{"PS1", "$ "}}));
        pty.write("echo x$((6*7))y\r");
        QTRY_VERIFY_WITH_TIMEOUT(c.text.contains("x42y\r\n"), 10000);
        pty.write("false; echo rc=$?\r");
        QTRY_VERIFY_WITH_TIMEOUT(c.text.contains("rc=1"), 10000);
        pty.write("pwd\r");
        QTRY_VERIFY_WITH_TIMEOUT(c.text.contains(QDir(QDir::tempPath()).canonicalPath().toUtf8()),
                                 10000);
        pty.write("exit 3\r");
        QTRY_COMPARE_WITH_TIMEOUT(c.finishedCount, 1, 10000);
    }

    void resizeReachesTheProgram()
    {
        ConPty pty;
        Collector c;
        c.attach(&pty);
        QVERIFY(pty.start(bash, QString(), 80, 24, {{"PS1", "$ "}}));
        pty.write("stty size\r");
        QTRY_VERIFY_WITH_TIMEOUT(c.text.contains("24 80"), 10000);
        pty.resize(132, 40);
        pty.write("stty size\r");
        QTRY_VERIFY_WITH_TIMEOUT(c.text.contains("40 132"), 10000);
    }

    void tinySizeOpensOneCellConsole()
    {
        ConPty pty;
        Collector c;
        c.attach(&pty);
        QVERIFY(pty.start(QStringLiteral("stty size"), QString(), 0, 0));
        QTRY_COMPARE_WITH_TIMEOUT(c.finishedCount, 1, 10000);
        QVERIFY2(c.text.contains("1 1"), c.text.constData());
    }

    void environmentIsTheChildsOnly()
    {
        qputenv("ORVELLE_TERM_HIDDEN", "visible");
        ConPty pty;
        Collector c;
        c.attach(&pty);
        QVERIFY(pty.start(QStringLiteral("bash --noprofile --norc -c \"echo A=$ORVELLE_TERM_NEW "
                                         "B=${ORVELLE_TERM_HIDDEN-unset}\""),
                          QString(),
                          80,
                          24,
                          {{"ORVELLE_TERM_NEW", "fresh"}, {"ORVELLE_TERM_HIDDEN", ""}}));
        QTRY_COMPARE_WITH_TIMEOUT(c.finishedCount, 1, 10000);
        QVERIFY2(c.text.contains("A=fresh B=unset"), c.text.constData());
        QVERIFY(!qEnvironmentVariableIsSet("ORVELLE_TERM_NEW"));
        QCOMPARE(qgetenv("ORVELLE_TERM_HIDDEN"), QByteArray("visible"));
        qunsetenv("ORVELLE_TERM_HIDDEN");
    }

    void childGetsOnlyItsTerminal()
    {
        // Descriptors this program holds, inheritable or not, never reach the child.
        const int open = ::open("/dev/null", O_RDONLY);
        QVERIFY(open > 2);
        ConPty pty;
        Collector c;
        c.attach(&pty);
        QVERIFY(pty.start(QStringLiteral("sh -c \"ls -m /proc/$$/fd; true\""), QString(), 80, 24));
        QTRY_COMPARE_WITH_TIMEOUT(c.finishedCount, 1, 10000);
        ::close(open);
        QVERIFY2(c.text.startsWith("0, 1, 2\r\n"), c.text.constData());
    }

    void terminalIsNeverInheritable()
    {
        // Another thread may start a program at any moment: no descriptor of a terminal
        // being opened may be inheritable, not even for an instant.
        std::atomic<bool> stop{false};
        std::atomic<int> inheritable{0};
        std::atomic<int> seen{0};
        std::thread watcher([&] {
            while (!stop.load()) {
                DIR *dir = ::opendir("/proc/self/fd");
                if (!dir)
                    continue;
                while (dirent *entry = ::readdir(dir)) {
                    const int fd = std::atoi(entry->d_name);
                    if (fd <= 2 || fd == ::dirfd(dir))
                        continue;
                    const QByteArray before = fdTarget(fd);
                    if (!before.startsWith("/dev/ptmx") && !before.startsWith("/dev/pts/"))
                        continue;
                    ++seen;
                    const int flags = ::fcntl(fd, F_GETFD);
                    if (flags >= 0 && !(flags & FD_CLOEXEC) && fdTarget(fd) == before)
                        ++inheritable;
                }
                ::closedir(dir);
            }
        });
        auto joinWatcher = qScopeGuard([&] {
            stop.store(true);
            watcher.join();
        });
        for (int i = 0; i < 20 && inheritable.load() == 0; ++i) {
            ConPty pty;
            Collector c;
            c.attach(&pty);
            QVERIFY(pty.start(QStringLiteral("true"), QString(), 80, 24));
            QTRY_COMPARE_WITH_TIMEOUT(c.finishedCount, 1, 10000);
        }
        joinWatcher.dismiss();
        stop.store(true);
        watcher.join();
        QVERIFY(seen.load() > 0);
        QCOMPARE(inheritable.load(), 0);
    }

    void startFailsCleanly()
    {
        ConPty pty;
        QVERIFY(!pty.start(QStringLiteral("no-such-program-orvelle-xyz"), QString(), 80, 24));
        QVERIFY(!pty.isRunning());
        QVERIFY(!pty.start(QString(), QString(), 80, 24));
        ConPty missingFolder;
        QVERIFY(!missingFolder.start(bash, QStringLiteral("/no/such/folder/orvelle"), 80, 24));
        QVERIFY(!missingFolder.isRunning());
    }

    void secondStartAndEarlyWritesDoNothing()
    {
        ConPty pty;
        pty.write("ignored\r");
        QVERIFY(pty.start(bash, QString(), 80, 24));
        QVERIFY(!pty.start(bash, QString(), 80, 24));
        pty.write(QByteArray());
        QVERIFY(pty.isRunning());
    }

    void programEndsWhenTheSessionGoes()
    {
        auto *pty = new ConPty;
        Collector c;
        c.attach(pty);
        QVERIFY(
            pty->start(QStringLiteral("bash --noprofile --norc -c \"echo PID=$$; exec sleep 100\""),
                       QString(),
                       80,
                       24));
        QTRY_VERIFY_WITH_TIMEOUT(c.text.contains("\r\n") || c.text.endsWith('\n'), 10000);
        const QByteArray line = c.text.mid(c.text.indexOf("PID=") + 4).trimmed();
        const pid_t pid = line.toInt();
        QVERIFY(pid > 1);
        QCOMPARE(::kill(pid, 0), 0);
        QElapsedTimer timer;
        timer.start();
        delete pty;
        QVERIFY2(timer.elapsed() < 200, "the window must not wait for the program");
        QTRY_VERIFY_WITH_TIMEOUT(::kill(pid, 0) != 0, 5000);
    }

    void programIgnoringHangUpIsKilled()
    {
        auto *pty = new ConPty;
        Collector c;
        c.attach(pty);
        QVERIFY(pty->start(QStringLiteral("bash --noprofile --norc -c \"trap '' HUP; echo PID=$$; "
                                          "exec sleep 100\""),
                           QString(),
                           80,
                           24));
        QTRY_VERIFY_WITH_TIMEOUT(c.text.contains("\r\n"), 10000);
        const pid_t pid = c.text.mid(c.text.indexOf("PID=") + 4).trimmed().toInt();
        QVERIFY(pid > 1);
        delete pty;
        QTest::qWait(250);
        QCOMPARE(::kill(pid, 0), 0);
        QTRY_VERIFY_WITH_TIMEOUT(::kill(pid, 0) != 0, 5000);
    }

    void deletedSessionEmitsNothingMore()
    {
        int afterDelete = 0;
        bool deleted = false;
        auto *pty = new ConPty;
        connect(pty, &ConPty::dataReceived, this, [&] {
            if (deleted)
                ++afterDelete;
        });
        QVERIFY(pty->start(QStringLiteral("yes orvelle"), QString(), 80, 24));
        QSignalSpy first(pty, &ConPty::dataReceived);
        QVERIFY(first.wait(10000));
        deleted = true;
        delete pty;
        QTest::qWait(300);
        QCOMPARE(afterDelete, 0);
    }

    void largeOutputArrivesWhole_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::newRow("6 MB") << qint64(6000000);
        QTest::newRow("8 MiB, twice the reader's buffer") << qint64(8388608);
    }
    void largeOutputArrivesWhole()
    {
        // More than the 4 MiB the reader buffers, while the GUI thread is held up; the program
        // ends while most of its output is still waiting.
        QFETCH(qint64, size);
        ConPty pty;
        qint64 total = 0;
        int finished = 0;
        connect(&pty, &ConPty::dataReceived, this, [&](const QByteArray &b) {
            QVERIFY(b.size() <= 65536);
            total += b.size();
        });
        connect(&pty, &ConPty::finished, this, [&] { ++finished; });
        QVERIFY(pty.start(QStringLiteral("bash --noprofile --norc -c \"head -c %1 /dev/zero | tr "
                                         "'\\0' a\"")
                              .arg(size),
                          QString(),
                          80,
                          24));
        QThread::msleep(1500);
        QVERIFY(pty.queuedOutput() <= 4194304 + 8192);
        QTRY_COMPARE_WITH_TIMEOUT(finished, 1, 30000);
        QCOMPARE(total, size);
    }

    void leftBehindChildCannotFillMemory()
    {
        // The program ends; a child it started ignores the hang-up and prints for ever.
        // Held so that a failed check still ends the session, and with it the child.
        auto pty = std::make_unique<ConPty>();
        QByteArray head;
        connect(pty.get(), &ConPty::dataReceived, this, [&](const QByteArray &b) {
            if (head.size() < 4096)
                head += b;
        });
        QVERIFY(pty->start(QStringLiteral("bash --noprofile --norc -c \"echo LEADER=$$; (trap '' "
                                          "HUP; echo CHILD=$BASHPID; exec yes orvelle) & sleep "
                                          "0.3\""),
                           QString(),
                           80,
                           24));
        QTRY_VERIFY_WITH_TIMEOUT(head.contains("orvelle"), 10000);
        const pid_t leader = idAfter(head, "LEADER=");
        const pid_t child = idAfter(head, "CHILD=");
        QVERIFY(leader > 1 && child > 1);
        // The session has seen the program end once it has collected it.
        QTRY_VERIFY_WITH_TIMEOUT(::kill(leader, 0) != 0, 10000);
        QVERIFY(!processGone(child));
        for (int round = 0; round < 2; ++round) {
            QThread::msleep(1500);
            const qint64 queued = pty->queuedOutput();
            QVERIFY2(queued <= 4194304 + 8192, QByteArray::number(queued).constData());
            QTest::qWait(100);
        }
        pty.reset();
        QTRY_VERIFY_WITH_TIMEOUT(processGone(child), 5000);
    }
};

QTEST_GUILESS_MAIN(TestConPty)
#include "tst_conpty.moc"
