#include "platform/crashsignals.h"
#include "platform/mappingguard.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// A mapped file shortened by another program reads as zeros past its new end instead of ending
// the process, also when the crash reporter's handler was installed after the guard.
class TestMappingGuard : public QObject
{
    Q_OBJECT

private slots:
    void shortenedFileReadsAsZeros()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("mapa.bin"));
        const QByteArray bytes(1 << 20, 'x');
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(bytes), bytes.size());
        }
        QFile mapped(path);
        QVERIFY(mapped.open(QIODevice::ReadOnly));
        const auto *data = reinterpret_cast<const char *>(mapped.map(0, bytes.size()));
        QVERIFY(data);
        const int slot = mappingguard::watch(data, bytes.size());
#ifdef Q_OS_LINUX
        QVERIFY(slot >= 0);
        crashsignals::install(nullptr, nullptr);
        QVERIFY(!mappingguard::lostPages(slot));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.resize(5000));
        }
        QCOMPARE(data[10], 'x');
        const volatile char *last = data + bytes.size() - 1;
        QCOMPARE(*last, '\0');
        QCOMPARE(data[4999], 'x');
        QCOMPARE(data[70000], '\0');
        QVERIFY(mappingguard::lostPages(slot));
#endif
        mappingguard::unwatch(slot);
        QVERIFY(!mappingguard::lostPages(slot));
        mapped.unmap(reinterpret_cast<uchar *>(const_cast<char *>(data)));
    }
};

QTEST_MAIN(TestMappingGuard)
#include "tst_mappingguard.moc"
