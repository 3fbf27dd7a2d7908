#include "app/runtime/powerguard.h"
#include "platform/powerrequests.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// Records what the guard asks of the platform; creation can be made to fail.
struct Log
{
    QStringList calls;
    bool failCreate[2] = {false, false};
    QString reasons[2];
};

class RecordingRequests : public PowerRequests
{
public:
    explicit RecordingRequests(Log *log)
        : m_log(log)
    {}

    bool create(Kind kind, const QString &reason) override
    {
        m_log->calls << name(kind) + QStringLiteral(":create");
        if (m_log->failCreate[kind])
            return false;
        m_log->reasons[kind] = reason;
        return true;
    }
    void set(Kind kind) override { m_log->calls << name(kind) + QStringLiteral(":set"); }
    void clear(Kind kind) override { m_log->calls << name(kind) + QStringLiteral(":clear"); }
    void close(Kind kind) override { m_log->calls << name(kind) + QStringLiteral(":close"); }

private:
    static QString name(Kind kind)
    {
        return kind == System ? QStringLiteral("system") : QStringLiteral("display");
    }
    Log *m_log;
};

} // namespace

class TestPowerGuard : public QObject
{
    Q_OBJECT

private slots:
    // Tasks hold the system request while any of them runs; each change is announced.
    void tasksHoldTheSystemRequest()
    {
        Log log;
        PowerGuard guard(std::make_unique<RecordingRequests>(&log));
        QSignalSpy changed(&guard, &PowerGuard::stateChanged);
        guard.acquire();
        guard.acquire();
        guard.release();
        QCOMPARE(guard.taskCount(), 1);
        QVERIFY(guard.systemRequestActive());
        QCOMPARE(log.calls, QStringList({"system:create", "system:set"}));
        QCOMPARE(log.reasons[PowerRequests::System],
                 QStringLiteral("Tarefa em execução (manter o computador acordado)"));
        QCOMPARE(changed.count(), 3);
        guard.release();
        QVERIFY(!guard.systemRequestActive());
        QCOMPARE(log.calls.last(), QStringLiteral("system:clear"));
        // A release without a holder changes nothing.
        guard.release();
        QCOMPARE(guard.taskCount(), 0);
    }

    // Switched off, tasks still count but no request is made, the screen switch included.
    void disabledGuardMakesNoRequest()
    {
        Log log;
        PowerGuard guard(std::make_unique<RecordingRequests>(&log));
        guard.setEnabled(false);
        guard.acquire();
        guard.setKeepScreenOn(true);
        QCOMPARE(guard.taskCount(), 1);
        QVERIFY(guard.keepScreenOn());
        QVERIFY(!guard.systemRequestActive());
        QVERIFY(!guard.displayRequestActive());
        QVERIFY(log.calls.isEmpty());
    }

    // A request that cannot be created leaves the state as it was; the next change tries again.
    void failedCreationIsRetried()
    {
        Log log;
        log.failCreate[PowerRequests::Display] = true;
        PowerGuard guard(std::make_unique<RecordingRequests>(&log));
        QSignalSpy changed(&guard, &PowerGuard::stateChanged);
        guard.setKeepScreenOn(true);
        QVERIFY(!guard.displayRequestActive());
        QCOMPARE(changed.count(), 1);
        log.failCreate[PowerRequests::Display] = false;
        guard.setKeepAwake(true);
        QVERIFY(guard.displayRequestActive());
        QVERIFY(guard.systemRequestActive());
        QCOMPARE(log.calls,
                 QStringList({"display:create",
                              "system:create",
                              "system:set",
                              "display:create",
                              "display:set"}));
        QCOMPARE(log.reasons[PowerRequests::Display], QStringLiteral("Manter a tela ligada"));
    }

    // The same value twice is no change.
    void unchangedSwitchIsNoChange()
    {
        Log log;
        PowerGuard guard(std::make_unique<RecordingRequests>(&log));
        QSignalSpy changed(&guard, &PowerGuard::stateChanged);
        guard.setKeepAwake(false);
        guard.setEnabled(true);
        QCOMPARE(changed.count(), 0);
    }

    // Going away clears what is held and closes every request made.
    void destructionReleases()
    {
        Log log;
        {
            PowerGuard guard(std::make_unique<RecordingRequests>(&log));
            guard.setKeepAwake(true);
            guard.setKeepScreenOn(true);
            log.calls.clear();
        }
        QCOMPARE(log.calls,
                 QStringList({"system:clear", "system:close", "display:clear", "display:close"}));
    }
};

QTEST_GUILESS_MAIN(TestPowerGuard)
#include "tst_powerguard.moc"
