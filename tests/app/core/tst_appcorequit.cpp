#include "app/core/appcore.h"
#include "app/runtime/inflight.h"
#include "app/store/store.h"
#include "window/history/localhistory.h"

#include <QtTest>

#include <atomic>
#include <sys/stat.h>

// Start and quit steps of the application core that touch stored state.
class TestAppCoreQuit : public QObject
{
    Q_OBJECT

    QTemporaryDir m_profile;
    QTemporaryDir m_runtime;

private slots:
    void initTestCase()
    {
        qputenv("ORVELLE_PROFILE_DIR", m_profile.path().toUtf8());
        ::chmod(QFile::encodeName(m_runtime.path()).constData(), 0700);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
    }

    // The terminal's schedules are not read by this build: start-up keeps them for one that can.
    void storedSchedulesSurviveTheStart()
    {
        const QString stored = QStringLiteral(
            R"({"a":{"id":"a","at":"2030-01-01T10:00:00","cliCommand":"claude","cliLabel":"Claude"}})");
        Store::instance().setValue(QStringLiteral("termSchedules"), stored);
        AppCore core;
        core.offerPendingScheduledSends();
        QCOMPARE(Store::instance().value(QStringLiteral("termSchedules")).toString(), stored);
    }

    void jobsAreCounted()
    {
        std::atomic<bool> release{false};
        const int before = inflight::running();
        QVERIFY(inflight::start("TestAppCoreQuit::jobsAreCounted", [&release] {
            while (!release.load())
                QThread::msleep(1);
        }));
        QCOMPARE(inflight::running(), before + 1);
        release = true;
        QTRY_COMPARE(inflight::running(), before);
    }

    // Quit waits (boundedly) for running jobs, then closes both databases, last.
    void quitWaitsForJobsThenClosesTheDatabases()
    {
        QVERIFY(LocalHistory::instance().isOpen());
        QVERIFY(Store::instance().isOpen());
        std::atomic<bool> finished{false};
        QVERIFY(inflight::start("TestAppCoreQuit::quit", [&finished] {
            QThread::msleep(200);
            finished = true;
        }));
        AppCore core;
        core.cleanUpOnQuit();
        QVERIFY(finished.load());
        QCOMPARE(inflight::running(), 0);
        QVERIFY(!LocalHistory::instance().isOpen());
        QVERIFY(!Store::instance().isOpen());
    }
};

QTEST_MAIN(TestAppCoreQuit)
#include "tst_appcorequit.moc"
