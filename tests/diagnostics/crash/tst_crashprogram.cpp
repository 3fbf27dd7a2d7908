#include "diagnostics/crash/crashtest.h"
#include "support/crashreportfolder.h"
#include "support/programbinary.h"
#include "support/usedprofile.h"

#include <QtTest>

#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>

// The real program, made to fail by ZU_TESTAR_FALHA, each run on a profile of its own.
class TestCrashProgram : public QObject
{
    Q_OBJECT

    QString m_binary;

    struct Run
    {
        QTemporaryDir root;
        QProcess process;
        QString trace = root.filePath(QStringLiteral("trace.txt"));
        CrashReportFolder reports{profile()};

        QString profile() const { return root.filePath(QStringLiteral("profile")); }
        bool ready() const
        {
            QFile f(trace);
            return f.open(QIODevice::ReadOnly) && f.readAll().contains("main: pronto");
        }
    };

    std::unique_ptr<Run> start(const QString &mode, Run *reuse = nullptr)
    {
        auto owned = reuse ? nullptr : std::make_unique<Run>();
        Run *r = reuse ? reuse : owned.get();
        QFile::remove(r->trace);
        for (const char *sub : {"run", "ws"})
            QDir(r->root.path()).mkpath(QLatin1String(sub));
        ::chmod(QFile::encodeName(r->root.filePath(QStringLiteral("run"))).constData(), 0700);
        // A profile that has run before: no first-run welcome workspace and feature question.
        if (!reuse && !markProfileUsed(r->profile(), r->root.filePath(QStringLiteral("ws"))))
            qWarning("could not prepare the profile");
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ORVELLE_PROFILE_DIR"), r->profile());
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), r->root.filePath(QStringLiteral("run")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), r->root.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), r->root.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ZU_MEM_TRACE"), r->trace);
        env.remove(QStringLiteral("ZU_MEM_PROBE"));
        if (mode.isEmpty())
            env.remove(QString::fromLatin1(crashreport::kTestVariable));
        else
            env.insert(QString::fromLatin1(crashreport::kTestVariable), mode);
        r->process.setProcessEnvironment(env);
        r->process.setWorkingDirectory(r->root.filePath(QStringLiteral("ws")));
        r->process.setChildProcessModifier([] {
            const rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
        });
        r->process.start(m_binary, {});
        return owned;
    }

    static double seconds(const QString &text)
    {
        return CrashReportFolder::line(text, QStringLiteral("duration-s")).toDouble();
    }

private slots:
    void initTestCase()
    {
        m_binary = programBinary();
        if (!QFileInfo(m_binary).isExecutable())
            QSKIP("the program is not built");
    }

    // The fatal modes, run side by side; then a second start shows the pending report once.
    void fatalModesLeaveReportsForTheNextStart()
    {
        auto av = start(QStringLiteral("av"));
        auto abort = start(QStringLiteral("abort"));
        auto stack = start(QStringLiteral("pilha"));
        auto caught = start(QStringLiteral("terminate"));
        for (Run *r : {av.get(), abort.get(), stack.get()}) {
            QVERIFY(r->process.waitForFinished(60000));
            QCOMPARE(r->process.exitStatus(), QProcess::CrashExit);
            QCOMPARE(r->reports.names().size(), 1);
            QVERIFY(r->reports.hasMarker());
            QVERIFY(r->reports.names().first().startsWith(QStringLiteral("falha-")));
        }

        const QString avText = av->reports.text(av->reports.names().first());
        QCOMPARE(CrashReportFolder::line(avText, QStringLiteral("code")),
                 QStringLiteral("0xC0000005 EXCEPTION_ACCESS_VIOLATION"));
        QCOMPARE(CrashReportFolder::line(avText, QStringLiteral("access")),
                 QStringLiteral("write"));
        QVERIFY(CrashReportFolder::line(avText, QStringLiteral("target"))
                    .endsWith(QStringLiteral("(null pointer + 0x10)")));
        QVERIFY(avText.contains(
            QStringLiteral(" qCritical: ZU_TESTAR_FALHA: abrindo <text> em <path>\r\n")));
        QVERIFY(avText.startsWith(QStringLiteral("Relatório de falha do Orvelle.")));
        QCOMPARE(CrashReportFolder::line(abort->reports.text(abort->reports.names().first()),
                                         QStringLiteral("type")),
                 QStringLiteral("abort"));
        QCOMPARE(CrashReportFolder::line(stack->reports.text(stack->reports.names().first()),
                                         QStringLiteral("code")),
                 QStringLiteral("0xC00000FD EXCEPTION_STACK_OVERFLOW"));

        // The exception out of the timer slot is caught: a report, no marker, still running.
        QTRY_COMPARE_WITH_TIMEOUT(caught->reports.names().size(), 1, 30000);
        const QString name = caught->reports.names().first();
        QVERIFY(name.startsWith(QStringLiteral("erro-")));
        QTest::qWait(500);
        QCOMPARE(caught->process.state(), QProcess::Running);
        QVERIFY(!caught->reports.hasMarker());
        const QString what
            = CrashReportFolder::line(caught->reports.text(name), QStringLiteral("what"));
        QCOMPARE(what,
                 QStringLiteral(
                     "ZU_TESTAR_FALHA terminate <path>, <email> (receiver: QSingleShotTimer)"));
        caught->process.terminate();
        QVERIFY(caught->process.waitForFinished(10000));

        // Next start: the notice takes the marker; the report stays for the help menu.
        start(QString(), av.get());
        QTRY_VERIFY_WITH_TIMEOUT(av->ready(), 30000);
        QVERIFY(!av->reports.hasMarker());
        QCOMPARE(av->reports.names().size(), 1);
        av->process.terminate();
        QVERIFY(av->process.waitForFinished(10000));
        QCOMPARE(av->process.exitCode(), 0);
    }

    void hangIsReportedThenRecovered()
    {
        auto r = start(QStringLiteral("trava"));
        QTRY_COMPARE_WITH_TIMEOUT(r->reports.names().size(), 1, 40000);
        const QString name = r->reports.names().first();
        QVERIFY(name.startsWith(QStringLiteral("travamento-")));
        QTRY_VERIFY_WITH_TIMEOUT(
            CrashReportFolder::line(r->reports.text(name), QStringLiteral("type"))
                == QStringLiteral("hang"),
            5000);
        const QString hang = r->reports.text(name);
        // The marker follows the report file; under load a moment later.
        QTRY_VERIFY_WITH_TIMEOUT(r->reports.hasMarker(), 3000);
        // The watcher reports after 10 s of silence; a loaded machine may wake it late.
        QVERIFY2(seconds(hang) >= 10.0 && seconds(hang) < 15.0, qPrintable(hang));
        QCOMPARE(CrashReportFolder::line(hang, QStringLiteral("thread")).section(u' ', 0, 0),
                 QStringLiteral("main"));
        // The stack of the stuck GUI thread, read while it sleeps.
        QVERIFY(hang.contains(QStringLiteral("\r\n[stack]\r\n00 libc.so")));

        QTRY_VERIFY_WITH_TIMEOUT(
            CrashReportFolder::line(r->reports.text(name), QStringLiteral("type"))
                == QStringLiteral("hang-recovered"),
            15000);
        const QString recovered = r->reports.text(name);
        QVERIFY2(seconds(recovered) >= 14.5 && seconds(recovered) < 30.0, qPrintable(recovered));
        QVERIFY(!r->reports.hasMarker());
        QCOMPARE(r->reports.names(), QStringList{name});
        r->process.terminate();
        QVERIFY(r->process.waitForFinished(10000));
        QCOMPARE(r->process.exitCode(), 0);
    }
};

QTEST_GUILESS_MAIN(TestCrashProgram)
#include "tst_crashprogram.moc"
