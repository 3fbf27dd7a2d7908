#include "app/runtime/procinfo.h"

#include <QtTest>

#include <unistd.h>

class TestProcInfo : public QObject
{
    Q_OBJECT

private slots:
    void memoryOfSelf()
    {
        const procinfo::MemoryInfo m = procinfo::memoryOfSelf();
        QVERIFY(m.ok);
        QVERIFY(m.privateBytes > 0);
        QVERIFY(m.workingSet > 0);
        QVERIFY(m.peakWorkingSet >= m.workingSet);

        const procinfo::MemoryInfo byId = procinfo::memoryOf(quint64(getpid()));
        QVERIFY(byId.ok);
        QVERIFY(byId.workingSet > 0);
    }

    void memoryOfChild()
    {
        QProcess child;
        child.start(QStringLiteral("sleep"), {QStringLiteral("30")});
        QVERIFY(child.waitForStarted());
        const procinfo::MemoryInfo m = procinfo::memoryOf(quint64(child.processId()));
        QVERIFY(m.ok);
        QVERIFY(m.workingSet > 0);
        QVERIFY(procinfo::cpuMsOfPid(quint64(child.processId())) >= 0);
        child.kill();
        child.waitForFinished();
    }

    void noSuchProcess_data()
    {
        QTest::addColumn<quint64>("pid");
        QTest::newRow("zero") << quint64(0);
        QTest::newRow("above 32 bits") << quint64(0x100000000ull) + quint64(getpid());
        QTest::newRow("beyond any pid") << quint64(0xFFFFFFFFull);
        QTest::newRow("finished child") << quint64(0); // filled in the test
    }

    void noSuchProcess()
    {
        QFETCH(quint64, pid);
        if (QByteArray(QTest::currentDataTag()) == "finished child") {
            QProcess child;
            child.start(QStringLiteral("true"), {});
            QVERIFY(child.waitForStarted());
            pid = quint64(child.processId());
            QVERIFY(child.waitForFinished());
        }
        const procinfo::MemoryInfo m = procinfo::memoryOf(pid);
        QVERIFY(!m.ok);
        QCOMPARE(m.privateBytes, 0);
        QCOMPARE(m.workingSet, 0);
        QCOMPARE(m.peakWorkingSet, 0);
        QCOMPARE(procinfo::cpuMsOfPid(pid), -1);
    }

    void cpuTimes()
    {
        QCOMPARE(procinfo::cpuMsOf(procinfo::ProcessHandle(-1)), -1);
        QVERIFY(procinfo::cpuMsOfSelf() >= 0);

        // Burn CPU until the thread counter moves, so the figures are not all zero.
        QElapsedTimer guard;
        guard.start();
        volatile quint64 sink = 0;
        while (procinfo::threadCpuMs() < 20 && guard.elapsed() < 20000) {
            for (int i = 0; i < 1000000; ++i)
                sink = sink + quint64(i) * 7;
        }
        const qint64 thread = procinfo::threadCpuMs();
        QVERIFY(thread >= 20);
        QVERIFY(procinfo::cpuMsOfSelf() >= thread);
        QVERIFY(procinfo::cpuMsOfPid(quint64(getpid())) >= thread);
    }

    void handleCountFollowsOpenFiles()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const qint64 before = procinfo::handleCount();
        QVERIFY(before > 0);
        {
            QFile a(dir.filePath("a"));
            QFile b(dir.filePath("b"));
            QFile c(dir.filePath("c"));
            QVERIFY(a.open(QIODevice::WriteOnly));
            QVERIFY(b.open(QIODevice::WriteOnly));
            QVERIFY(c.open(QIODevice::WriteOnly));
            QCOMPARE(procinfo::handleCount(), before + 3);
        }
        QCOMPARE(procinfo::handleCount(), before);
    }

    void guiObjectsAreNotCountedHere() { QCOMPARE(procinfo::guiObjectCount(), 0); }
};

QTEST_GUILESS_MAIN(TestProcInfo)
#include "tst_procinfo.moc"
