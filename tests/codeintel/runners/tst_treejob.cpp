#include "codeintel/runners/treejob.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QProcess>
#include <QSignalSpy>
#include <QtTest>

#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// A child that starts a grandchild in the background and prints the grandchild's id.
QStringList treeScript()
{
    return {QStringLiteral("-c"), QStringLiteral("sleep 300 & echo $!; wait")};
}

bool alive(qint64 pid)
{
    return pid > 1 && ::kill(pid_t(pid), 0) == 0;
}

bool waitGone(qint64 pid, int ms = 5000)
{
    QElapsedTimer t;
    t.start();
    while (alive(pid) && t.elapsed() < ms)
        QTest::qWait(20);
    return !alive(pid);
}

qint64 readPid(QProcess &p)
{
    if (!p.canReadLine() && !p.waitForReadyRead(5000))
        return -1;
    return p.readLine().trimmed().toLongLong();
}

} // namespace

class TestTreeJob : public QObject
{
    Q_OBJECT

    QList<qint64> m_strays;

private slots:
    void cleanup()
    {
        for (qint64 pid : std::as_const(m_strays)) {
            if (alive(pid))
                ::kill(pid_t(pid), SIGKILL);
        }
        m_strays.clear();
    }

    void destroyingEndsTheWholeTree()
    {
        auto *p = new QProcess;
        scriptrun::attachKillOnCloseJob(p);
        p->start(QStringLiteral("bash"), treeScript());
        QVERIFY(p->waitForStarted());
        const qint64 grandchild = readPid(*p);
        m_strays << grandchild;
        QVERIFY(alive(grandchild));
        scriptrun::TreeJob *job = scriptrun::findTreeJob(p);
        QVERIFY(job);
        QCOMPARE(job->objectName(), QStringLiteral("orvelle-tree-job"));
        QCOMPARE(job->groupId(), p->processId());
        delete p;
        QVERIFY(waitGone(grandchild));
    }

    void withoutKillOnCloseTheTreeOutlivesTheObject()
    {
        auto *p = new QProcess;
        scriptrun::attachTreeJob(p);
        p->start(QStringLiteral("bash"), treeScript());
        QVERIFY(p->waitForStarted());
        const qint64 grandchild = readPid(*p);
        m_strays << grandchild;
        QVERIFY(scriptrun::findTreeJob(p));
        delete p; // Qt kills the child itself; the grandchild stays
        QTest::qWait(200);
        QVERIFY(alive(grandchild));
    }

    void killProcessTreeEndsChildAndGrandchildren()
    {
        QProcess p;
        scriptrun::attachTreeJob(&p);
        p.start(QStringLiteral("bash"), treeScript());
        QVERIFY(p.waitForStarted());
        const qint64 grandchild = readPid(p);
        m_strays << grandchild;
        scriptrun::killProcessTree(&p);
        QVERIFY(p.waitForFinished(5000));
        QVERIFY(waitGone(grandchild));

        // Not running, or null: nothing happens.
        scriptrun::killProcessTree(&p);
        scriptrun::killProcessTree(nullptr);
    }

    void secondStartClosesTheFirstJob()
    {
        QProcess p;
        scriptrun::attachKillOnCloseJob(&p);
        // The child exits at once and leaves its grandchild behind in its group.
        p.start(QStringLiteral("bash"),
                {QStringLiteral("-c"), QStringLiteral("sleep 300 >/dev/null 2>&1 & echo $!")});
        QVERIFY(p.waitForStarted());
        const qint64 grandchild = readPid(p);
        m_strays << grandchild;
        QVERIFY(p.state() == QProcess::NotRunning || p.waitForFinished(5000));
        QVERIFY(alive(grandchild));
        const scriptrun::TreeJob *first = scriptrun::findTreeJob(&p);
        QVERIFY(first);
        QPointer<const QObject> firstGuard(first);

        p.start(QStringLiteral("bash"), {QStringLiteral("-c"), QStringLiteral("exit 0")});
        QVERIFY(p.waitForStarted());
        QVERIFY(firstGuard.isNull());
        QVERIFY(waitGone(grandchild));
        QVERIFY(p.state() == QProcess::NotRunning || p.waitForFinished(5000));
    }

    void disposeSilencesAndDeletesARunningProcess()
    {
        QObject owner;
        auto *p = new QProcess(&owner);
        scriptrun::attachKillOnCloseJob(p);
        int handlerCalls = 0;
        connect(p, &QProcess::finished, this, [&handlerCalls] { ++handlerCalls; });
        connect(p, &QProcess::readyReadStandardOutput, this, [&handlerCalls] { ++handlerCalls; });
        p->start(QStringLiteral("bash"), treeScript());
        QVERIFY(p->waitForStarted());
        const qint64 grandchild = [&] {
            p->waitForReadyRead(5000);
            return p->readLine().trimmed().toLongLong();
        }();
        m_strays << grandchild;
        handlerCalls = 0;
        QPointer<QProcess> guard(p);
        scriptrun::disposeProcess(p);
        QCOMPARE(p->parent(), nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 5000);
        QCOMPARE(handlerCalls, 0);
        QVERIFY(waitGone(grandchild));
    }

    void disposeOfAStoppedProcessDeletesItLater()
    {
        auto *p = new QProcess;
        QPointer<QProcess> guard(p);
        scriptrun::disposeProcess(p);
        QVERIFY(!guard.isNull());
        QTRY_VERIFY(guard.isNull());
        scriptrun::disposeProcess(nullptr);
    }

    void boundChildDiesWithThisProgram()
    {
        // A helper copy of this test starts a bound child and dies without any clean-up.
        QProcess helper;
        helper.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--spawn-bound-child")});
        QVERIFY(helper.waitForFinished(10000));
        const qint64 child = helper.readAllStandardOutput().trimmed().toLongLong();
        QVERIFY(child > 1);
        m_strays << child;
        QVERIFY(waitGone(child));
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--spawn-bound-child") == 0) {
        QCoreApplication app(argc, argv);
        auto *p = new QProcess;
        scriptrun::attachKillOnCloseJob(p);
        p->start(QStringLiteral("sleep"), {QStringLiteral("300")});
        if (!p->waitForStarted())
            return 1;
        std::printf("%lld\n", static_cast<long long>(p->processId()));
        std::fflush(stdout);
        ::_exit(0);
    }
    QCoreApplication app(argc, argv);
    TestTreeJob test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_treejob.moc"
