#include "diagrams/paint/paintcache.h"
#include "diagrams/paint/paintstyle.h"

#include <QtTest>

// The painters drop their caches only once no view has drawn for the whole delay.
class TestPaintCache : public QObject
{
    Q_OBJECT

private slots:
    void cachesGoAfterTheLastViewOnly()
    {
        int dropped = 0;
        const int id = paintstyle::addListener([&dropped] { ++dropped; });
        paintcache::retainUser();
        paintcache::releaseUser();
        QCOMPARE(paintcache::userCount(), 0);
        // A view opened within the delay keeps the caches.
        QTest::qWait(100);
        paintcache::retainUser();
        QTest::qWait(paintcache::kReleaseDelayMs + 500);
        QCOMPARE(dropped, 0);
        paintcache::releaseUser();
        QTest::qWait(paintcache::kReleaseDelayMs - 1000);
        QCOMPARE(dropped, 0);
        QTRY_COMPARE_WITH_TIMEOUT(dropped, 1, 3000);
        paintstyle::removeListener(id);
        paintstyle::notifyAll();
        QCOMPARE(dropped, 1);
    }
};

QTEST_MAIN(TestPaintCache)
#include "tst_paintcache.moc"
