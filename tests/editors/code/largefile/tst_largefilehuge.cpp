#include "editors/code/largefile/largefileeditor.h"

#include <QFile>
#include <QScrollBar>
#include <QStorageInfo>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr qint64 kSize = qint64(2) * 1024 * 1024 * 1024 + 12345; // past 2 GiB
constexpr qint64 kStep = 1048576;

// Memory of the process that is not backed by a file: a copy of the content would show here,
// the mapping would not.
qint64 anonymousKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("RssAnon:"))
            return line.mid(8).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

} // namespace

// A log past 2 GiB opens, scrolls to its end and finds a word while the memory of the process
// stays that of the mapping. The file is sparse: a line every MiB, holes between them, so it
// takes almost no disk.
class TestLargeFileHuge : public QObject
{
    Q_OBJECT

private slots:
    void hugeLogOpensScrollsAndFinds()
    {
        QTemporaryDir dir;
        if (QStorageInfo(dir.path()).bytesAvailable() < qint64(10) * 1024 * 1024 * 1024)
            QSKIP("less than 10 GB free on the temporary folder's disk");
        const QString path = dir.filePath(QStringLiteral("servidor.log"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.resize(kSize));
            for (qint64 at = 0, n = 0; at + 100 < kSize; at += kStep, ++n) {
                QVERIFY(f.seek(at));
                f.write("registro " + QByteArray::number(n) + ": tudo certo\n");
            }
            QVERIFY(f.seek(kSize - 40));
            f.write("\nfim: AGULHA encontrada\n");
        }
        const qint64 before = anonymousKb();
        QVERIFY(before > 0);

        LargeFileEditor e;
        e.resize(800, 600);
        e.show();
        QVERIFY(QTest::qWaitForWindowExposed(&e));
        QVERIFY(e.openFile(path));
        QVERIFY(e.workingCopyPath().isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(!e.isIndexing(), 120000);
        QVERIFY(!e.isIndexTruncated());
        const qint64 lines = kSize / kStep + 1 + 2 + 1; // one per MiB, the tail, the last
        QVERIFY2(qAbs(e.lineCount() - lines) <= 1, qPrintable(QString::number(e.lineCount())));

        // To the end: the caret and the view follow.
        e.setFocus();
        e.moveCaretTo(e.contentLength());
        QCOMPARE(e.verticalScrollBar()->value(), e.verticalScrollBar()->maximum());
        QVERIFY(e.firstVisibleLine() + e.visibleLines() >= e.lineCount());
        e.grab();

        // Back to the top, then find the word near the end, in any case.
        e.moveCaretTo(0);
        QVERIFY(e.findNext(QStringLiteral("agulha"), false, true));
        const qint64 hit = e.caretOffset() - 6;
        QCOMPARE(e.contentBytes(hit, 6), QByteArray("AGULHA"));
        QCOMPARE(e.lineOf(hit), e.lineCount() - 2);
        QVERIFY(e.firstVisibleLine() + e.visibleLines() > e.lineOf(hit));
        QVERIFY(e.findNext(QStringLiteral("registro 2047:"), true, false));
        e.grab();

        const qint64 after = anonymousKb();
        QVERIFY2(after - before < 128 * 1024,
                 qPrintable(QStringLiteral("anonymous memory grew by %1 KiB").arg(after - before)));
    }
};

QTEST_MAIN(TestLargeFileHuge)
#include "tst_largefilehuge.moc"
