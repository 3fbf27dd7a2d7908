#include "app/core/guardedapplication.h"
#include "app/runtime/inflight.h"
#include "diagnostics/crash/capture.h"
#include "support/crashreportfolder.h"

#include <QtTest>

#include <atomic>
#include <stdexcept>
#include <sys/resource.h>
#include <thread>

// Each failure runs in a child process (this test program started again with a mode) on a
// profile folder of its own; the parent reads the reports it left.
namespace {

constexpr char kModeVariable[] = "ORVELLE_CRASH_CHILD";

void nullWrite()
{
    volatile std::uintptr_t address = 16;
    *reinterpret_cast<volatile int *>(address) = 1;
}

int recurse(int depth)
{
    volatile char frame[512];
    if (depth < 0)
        return 0;
    frame[0] = char(depth);
    return recurse(depth + 1) + frame[0];
}

void thrower()
{
    throw std::runtime_error("falhou ao abrir /home/ana/notas/x.md");
}

// The exception cannot leave: std::terminate runs with it in flight.
void throwingNoexcept() noexcept
{
    thrower();
}

class Thrower : public QObject
{
public:
    bool event(QEvent *e) override
    {
        if (e->type() == QEvent::User)
            throw std::runtime_error("evento falhou para ana@exemplo.com");
        return QObject::event(e);
    }
};

int runChild(int argc, char **argv)
{
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    GuardedApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Orvelle"));
    QCoreApplication::setOrganizationName(QStringLiteral("Orvelle"));
    crashreport::install();
    const QByteArray mode = qgetenv(kModeVariable);
    if (mode == "qfatal") {
        qCritical("só um aviso crítico");
        qFatal("fatal ao ler /home/ana/notas/x.md");
    } else if (mode == "terminate") {
        throwingNoexcept();
    } else if (mode == "terminate-none") {
        std::terminate();
    } else if (mode == "caught-twice") {
        Thrower thrower;
        for (int i = 0; i < 2; ++i) {
            QEvent event(QEvent::User);
            QCoreApplication::sendEvent(&thrower, &event);
        }
        return 0;
    } else if (mode == "job") {
        inflight::start("Teste::trabalho", [] { nullWrite(); });
        std::this_thread::sleep_for(std::chrono::seconds(20));
    } else if (mode == "job-overflow") {
        inflight::start("Teste::recursao", [] { recurse(0); });
        std::this_thread::sleep_for(std::chrono::seconds(20));
    } else if (mode == "thread") {
        std::thread([] { nullWrite(); }).join();
    } else if (mode == "two-threads") {
        std::atomic<bool> go{false};
        auto fail = [&go] {
            while (!go.load()) {
            }
            nullWrite();
        };
        std::thread a(fail);
        std::thread b(fail);
        go = true;
        a.join();
        b.join();
    } else if (mode == "av") {
        nullWrite();
    } else if (mode == "main-overflow") {
        recurse(0);
    }
    return 3;
}

} // namespace

class TestCrashCapture : public QObject
{
    Q_OBJECT

    struct Run
    {
        QTemporaryDir root;
        int exitCode = 0;
        QProcess::ExitStatus status = QProcess::NormalExit;
        CrashReportFolder reports{root.filePath(QStringLiteral("profile"))};
    };

    static std::unique_ptr<Run> run(const QByteArray &mode, const QString &profile = QString())
    {
        auto r = std::make_unique<Run>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kModeVariable), QString::fromLatin1(mode));
        env.insert(QStringLiteral("ORVELLE_PROFILE_DIR"),
                   profile.isEmpty() ? r->root.filePath(QStringLiteral("profile")) : profile);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.start(QCoreApplication::applicationFilePath(), {});
        if (!process.waitForFinished(60000))
            process.kill();
        r->exitCode = process.exitCode();
        r->status = process.exitStatus();
        return r;
    }

    static QString firstFrame(const QString &text)
    {
        return text.section(QStringLiteral("[stack]\r\n"), 1).section(QStringLiteral("\r\n"), 0, 0);
    }

private slots:
    void nullWriteOnTheGuiThread()
    {
        const auto r = run("av");
        QCOMPARE(r->status, QProcess::CrashExit);
        QCOMPARE(r->reports.names().size(), 1);
        const QString name = r->reports.names().first();
        QVERIFY(name.startsWith(QStringLiteral("falha-")));
        QCOMPARE(r->reports.marker(), name);
        const QString text = r->reports.text(name);
        QCOMPARE(CrashReportFolder::line(text, QStringLiteral("type")), QStringLiteral("crash"));
        QCOMPARE(CrashReportFolder::line(text, QStringLiteral("code")),
                 QStringLiteral("0xC0000005 EXCEPTION_ACCESS_VIOLATION"));
        QCOMPARE(CrashReportFolder::line(text, QStringLiteral("access")), QStringLiteral("write"));
        QCOMPARE(CrashReportFolder::line(text, QStringLiteral("target")),
                 QStringLiteral("0x0000000000000010 (null pointer + 0x10)"));
        QVERIFY(CrashReportFolder::line(text, QStringLiteral("thread"))
                    .startsWith(QStringLiteral("main (id ")));
        // The faulting function of this program is frame 00, not the reporter.
        QVERIFY2(
            firstFrame(text).startsWith(QStringLiteral("00 diagnostics_crash_tst_crashcapture+0x")),
            qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("\r\n[modules]\r\n")));
        QVERIFY(text.contains(QStringLiteral("liborvelle_core.so 0x")));
        QVERIFY(QRegularExpression(QStringLiteral("\\r\\n\\[signature\\]\\r\\n[0-9a-f]{8}\\r\\n"))
                    .match(text)
                    .hasMatch());
    }

    void stackOverflowOfTheGuiThread()
    {
        const auto r = run("main-overflow");
        QCOMPARE(r->status, QProcess::CrashExit);
        QCOMPARE(r->reports.names().size(), 1);
        const QString text = r->reports.text(r->reports.names().first());
        QCOMPARE(CrashReportFolder::line(text, QStringLiteral("code")),
                 QStringLiteral("0xC00000FD EXCEPTION_STACK_OVERFLOW"));
        // A readable stack: the recursion fills the frames.
        QVERIFY(text.contains(QStringLiteral("\r\n31 diagnostics_crash_tst_crashcapture+0x")));
    }

    void jobThreadsAreTaggedAndHaveRoomForTheHandler()
    {
        auto r = run("job");
        QCOMPARE(r->status, QProcess::CrashExit);
        QCOMPARE(r->reports.names().size(), 1);
        QString text = r->reports.text(r->reports.names().first());
        QVERIFY(CrashReportFolder::line(text, QStringLiteral("thread"))
                    .startsWith(QStringLiteral("Teste::trabalho (id ")));

        r = run("job-overflow");
        QCOMPARE(r->status, QProcess::CrashExit);
        QCOMPARE(r->reports.names().size(), 1);
        text = r->reports.text(r->reports.names().first());
        QCOMPARE(CrashReportFolder::line(text, QStringLiteral("code")),
                 QStringLiteral("0xC00000FD EXCEPTION_STACK_OVERFLOW"));
        QVERIFY(CrashReportFolder::line(text, QStringLiteral("thread"))
                    .startsWith(QStringLiteral("Teste::recursao (id ")));

        r = run("thread");
        QCOMPARE(r->reports.names().size(), 1);
        QVERIFY(CrashReportFolder::line(r->reports.text(r->reports.names().first()),
                                        QStringLiteral("thread"))
                    .startsWith(QStringLiteral("worker (id ")));
    }

    void twoThreadsFailingTogetherLeaveOneReport()
    {
        const auto r = run("two-threads");
        QCOMPARE(r->status, QProcess::CrashExit);
        QCOMPARE(r->reports.names().size(), 1);
    }

    void terminateWithAnExceptionInFlight()
    {
        const auto r = run("terminate");
        QCOMPARE(r->status, QProcess::CrashExit);
        // The abort that follows terminate writes no second report.
        QCOMPARE(r->reports.names().size(), 1);
        const QString text = r->reports.text(r->reports.names().first());
        QCOMPARE(CrashReportFolder::line(text, QStringLiteral("type")),
                 QStringLiteral("terminate"));
        QCOMPARE(CrashReportFolder::line(text, QStringLiteral("what")),
                 QStringLiteral("falhou ao abrir <path>"));
        QVERIFY(!text.contains(QStringLiteral("ana")));
        QVERIFY2(firstFrame(text).startsWith(QStringLiteral("00 libstdc++")), qPrintable(text));
        QVERIFY(!r->reports.marker().isEmpty());

        const auto none = run("terminate-none");
        QCOMPARE(none->reports.names().size(), 1);
        QCOMPARE(CrashReportFolder::line(none->reports.text(none->reports.names().first()),
                                         QStringLiteral("what")),
                 QStringLiteral("no active exception"));
    }

    void fatalQtMessage()
    {
        const auto r = run("qfatal");
        QCOMPARE(r->status, QProcess::CrashExit);
        QCOMPARE(r->reports.names().size(), 1);
        const QString text = r->reports.text(r->reports.names().first());
        QCOMPARE(CrashReportFolder::line(text, QStringLiteral("type")), QStringLiteral("abort"));
        QCOMPARE(CrashReportFolder::line(text, QStringLiteral("what")),
                 QStringLiteral("fatal ao ler <path>"));
        const QString recent = text.section(QStringLiteral("[recent]\r\n"), 1)
                                   .section(QStringLiteral("\r\n\r\n"), 0, 0);
        QVERIFY2(
            QRegularExpression(QStringLiteral("t\\+\\d+\\.\\d qCritical: só um aviso crítico\\r\\n"
                                              "t\\+\\d+\\.\\d qFatal: fatal ao ler <path>\\r\\n"))
                .match(recent)
                .hasMatch(),
            qPrintable(recent));
        QVERIFY2(firstFrame(text).startsWith(QStringLiteral("00 libQt6Core")), qPrintable(text));
    }

    void caughtExceptionIsReportedOnceAndTheProgramGoesOn()
    {
        const auto r = run("caught-twice");
        QCOMPARE(r->status, QProcess::NormalExit);
        QCOMPARE(r->exitCode, 0);
        QCOMPARE(r->reports.names().size(), 1);
        const QString name = r->reports.names().first();
        QVERIFY(name.startsWith(QStringLiteral("erro-")));
        QVERIFY(r->reports.marker().isEmpty());
        const QString text = r->reports.text(name);
        QCOMPARE(CrashReportFolder::line(text, QStringLiteral("type")),
                 QStringLiteral("exception-caught"));
        QCOMPARE(CrashReportFolder::line(text, QStringLiteral("what")),
                 QStringLiteral("evento falhou para <email> (receiver: QObject)"));
        // Its recent events end with the critical message the dispatch logged just before.
        const QString recent = text.section(QStringLiteral("[recent]\r\n"), 1)
                                   .section(QStringLiteral("\r\nqwarning-count"), 0, 0);
        QVERIFY2(recent.trimmed().endsWith(
                     QStringLiteral("qCritical: Exceção não tratada em manipulador de "
                                    "evento: evento falhou para <email> — receptor: QObject")),
                 qPrintable(recent));
    }

    void tooLongProfileInstallsNothing()
    {
        QTemporaryDir root;
        QString profile = root.path();
        while (profile.size() < 215)
            profile += QStringLiteral("/pasta-longa");
        const auto r = run("av", profile);
        QCOMPARE(r->status, QProcess::CrashExit);
        QVERIFY(!QFileInfo::exists(profile + QStringLiteral("/falhas")));
    }
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(kModeVariable))
        return runChild(argc, argv);
    QCoreApplication app(argc, argv);
    TestCrashCapture test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_crashcapture.moc"
