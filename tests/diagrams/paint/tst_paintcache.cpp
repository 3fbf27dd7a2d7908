#include "diagrams/paint/paintcache.h"
#include "diagrams/paint/paintstyle.h"

#include <QtTest>

// The painters drop their caches only once no view has drawn for the whole delay.
class TestPaintCache : public QObject
{
    Q_OBJECT

    static constexpr int kDelay = 400;

private slots:
    void initTestCase() { paintcache::setReleaseDelay(kDelay); }

    void cachesGoAfterTheLastViewOnly()
    {
        int dropped = 0;
        const int id = paintstyle::addListener([&dropped] { ++dropped; });
        paintcache::retainUser();
        paintcache::releaseUser();
        QCOMPARE(paintcache::userCount(), 0);
        // A view opened within the delay keeps the caches.
        QTest::qWait(kDelay / 4);
        paintcache::retainUser();
        QTest::qWait(kDelay * 2);
        QCOMPARE(dropped, 0);
        paintcache::releaseUser();
        QTRY_COMPARE_WITH_TIMEOUT(dropped, 1, kDelay * 10);
        paintstyle::removeListener(id);
        paintstyle::notifyAll();
        QCOMPARE(dropped, 1);
    }

    void theWaitCountsFromTheLastViewThatWent()
    {
        int dropped = 0;
        const int id = paintstyle::addListener([&dropped] { ++dropped; });
        QElapsedTimer clock;
        paintcache::retainUser();
        paintcache::releaseUser();
        QTest::qWait(kDelay / 2);
        paintcache::retainUser();
        paintcache::releaseUser();
        clock.start();
        QTRY_COMPARE_WITH_TIMEOUT(dropped, 1, kDelay * 10);
        // Not the first release's timer, which would have fired half a delay earlier.
        QVERIFY(clock.elapsed() >= kDelay - 50);
        QTest::qWait(kDelay * 2);
        QCOMPARE(dropped, 1);
        paintstyle::removeListener(id);
    }
};

QTEST_MAIN(TestPaintCache)
#include "tst_paintcache.moc"
