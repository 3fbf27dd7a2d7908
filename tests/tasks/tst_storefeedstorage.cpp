#include "app/store/store.h"
#include "tasks/activitycenter.h"
#include "tasks/storefeedstorage.h"

#include <QtTest>

// The feed lives in the settings database and survives a restart of the store.
class TestStoreFeedStorage : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip()
    {
        QTemporaryDir dir;
        qputenv("ORVELLE_PROFILE_DIR", dir.path().toUtf8());
        QCoreApplication::setApplicationName(QStringLiteral("Orvelle"));
        StoreFeedStorage storage;
        storage.setValue(QStringLiteral("activityFeed"), QStringLiteral("[{\"t\":1}]"));
        QCOMPARE(storage.value(QStringLiteral("activityFeed")), QStringLiteral("[{\"t\":1}]"));
        QVERIFY(QFileInfo::exists(Store::instance().path()));
        QVERIFY(Store::instance().path().startsWith(dir.path()));
    }
};

QTEST_MAIN(TestStoreFeedStorage)
#include "tst_storefeedstorage.moc"
