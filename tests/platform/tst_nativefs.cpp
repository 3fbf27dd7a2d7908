#include "platform/nativefs.h"

#include <QtTest>

class TestNativefs : public QObject
{
    Q_OBJECT

private slots:
    void localAbsolutePaths()
    {
        QVERIFY(!nativefs::isLocalAbsolutePath(QString()));
        QVERIFY(!nativefs::isLocalAbsolutePath("img/a.png"));
        QVERIFY(!nativefs::isLocalAbsolutePath("https://a.org/a.png"));
        QVERIFY(!nativefs::isLocalAbsolutePath("//host/share/a.png"));
#ifdef Q_OS_WIN
        QVERIFY(nativefs::isLocalAbsolutePath("C:\\tmp\\a.png"));
        QVERIFY(nativefs::isLocalAbsolutePath("c:/tmp/a.png"));
        QVERIFY(!nativefs::isLocalAbsolutePath("/tmp/a.png"));
#else
        QVERIFY(nativefs::isLocalAbsolutePath("/tmp/a.png"));
        QVERIFY(!nativefs::isLocalAbsolutePath("C:\\tmp\\a.png"));
#endif
    }
};

QTEST_GUILESS_MAIN(TestNativefs)
#include "tst_nativefs.moc"
