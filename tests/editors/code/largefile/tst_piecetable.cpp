#include "editors/code/largefile/piecetable.h"

#include <QBuffer>
#include <QRandomGenerator>
#include <QtTest>

// The piece table must give the same bytes as a plain buffer edited the same way.
class TestPieceTable : public QObject
{
    Q_OBJECT

private slots:
    void editsMatchAPlainBuffer()
    {
        const QByteArray base = "linha um\nlinha dois\r\nlinha três\n";
        PieceTable table(base.constData(), base.size());
        QByteArray plain = base;
        QVERIFY(!table.isModified());

        table.insert(0, "início ");
        plain.insert(0, "início ");
        table.insert(table.length(), " fim");
        plain.append(" fim");
        table.insert(12, "[meio]");
        plain.insert(12, "[meio]");
        QCOMPARE(table.read(0, table.length()), plain);
        QVERIFY(table.isModified());

        // Removal across several pieces, then reads across piece boundaries.
        table.remove(3, 20);
        plain.remove(3, 20);
        QCOMPARE(table.length(), qint64(plain.size()));
        QCOMPARE(table.read(0, table.length()), plain);
        for (qint64 from = 0; from < table.length(); from += 3)
            QCOMPARE(table.read(from, 7), plain.mid(from, 7));

        // Out-of-range reads and removals are clipped.
        QCOMPARE(table.read(-5, 4), plain.left(4));
        QCOMPARE(table.read(table.length() - 2, 100), plain.right(2));
        QVERIFY(table.read(table.length(), 5).isEmpty());
        table.remove(table.length() - 1, 100);
        plain.chop(1);
        table.remove(table.length(), 5);
        table.remove(0, 0);
        QCOMPARE(table.read(0, table.length()), plain);

        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QVERIFY(table.writeTo(&out));
        QCOMPARE(out.data(), plain);
    }

    void randomEditsMatchAPlainBuffer()
    {
        QByteArray base(4096, 'x');
        for (int i = 0; i < base.size(); ++i)
            base[i] = char('a' + i % 26);
        PieceTable table(base.constData(), base.size());
        QByteArray plain = base;
        QRandomGenerator random(7);
        for (int step = 0; step < 2000; ++step) {
            const qint64 at = random.bounded(int(table.length()) + 1);
            if (random.bounded(2) == 0) {
                const QByteArray bytes = QByteArray::number(step) + ';';
                table.insert(at, bytes);
                plain.insert(at, bytes);
            } else {
                const qint64 count = random.bounded(40);
                table.remove(at, count);
                plain.remove(at, count);
            }
            QCOMPARE(table.length(), qint64(plain.size()));
        }
        QCOMPARE(table.read(0, table.length()), plain);
    }

    void emptyBaseTakesItsFirstPieceFromInsertedBytes()
    {
        PieceTable table(nullptr, 0);
        QCOMPARE(table.length(), qint64(0));
        QVERIFY(table.read(0, 10).isEmpty());
        table.insert(0, "olá");
        QCOMPARE(table.read(0, 100), QByteArray("olá"));
        table.insert(0, QByteArray());
        QCOMPARE(table.length(), qint64(QByteArray("olá").size()));
    }

    void shortWriteFails()
    {
        const QByteArray base = "abc";
        PieceTable table(base.constData(), base.size());
        QBuffer readOnly;
        readOnly.open(QIODevice::ReadOnly);
        QVERIFY(!table.writeTo(&readOnly));
    }
};

QTEST_GUILESS_MAIN(TestPieceTable)
#include "tst_piecetable.moc"
