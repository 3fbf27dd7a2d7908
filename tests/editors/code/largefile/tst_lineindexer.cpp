#include "editors/code/largefile/lineindexer.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QtTest>

// The line starts are those a plain walk over the bytes finds, whatever the length and
// wherever the line feeds fall.
class TestLineIndexer : public QObject
{
    Q_OBJECT

    static std::vector<qint64> plainStarts(const QByteArray &bytes)
    {
        std::vector<qint64> starts{0};
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            if (bytes.at(i) == '\n')
                starts.push_back(i + 1);
        }
        return starts;
    }

private slots:
    void startsMatchAPlainWalk_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("everyNth");
        for (int size : {0, 1, 63, 64, 65, 127, 128, 1000, 70000, 300001}) {
            for (int every : {1, 3, 80, 100000}) {
                QTest::addRow("%d bytes, 1/%d", size, every) << size << every;
            }
        }
    }

    void startsMatchAPlainWalk()
    {
        QFETCH(int, size);
        QFETCH(int, everyNth);
        QRandomGenerator random(quint32(size * 31 + everyNth));
        QByteArray bytes(size, 'x');
        for (int i = 0; i < size; ++i) {
            if (random.bounded(everyNth) == 0)
                bytes[i] = '\n';
            else
                bytes[i] = char(random.bounded(256) == 10 ? 'y' : random.bounded(256));
        }
        LineIndexer indexer(bytes.constData(), bytes.size());
        QSignalSpy progress(&indexer, &LineIndexer::progress);
        LineStarts starts;
        bool complete = false;
        connect(&indexer, &LineIndexer::done, this, [&](const LineStarts &s, bool c) {
            starts = s;
            complete = c;
        });
        indexer.process();
        QVERIFY(starts);
        QVERIFY(complete);
        QVERIFY(*starts == plainStarts(bytes));
        QVERIFY(progress.count() <= 101);
        for (int i = 1; i < progress.count(); ++i)
            QVERIFY(progress.at(i).first().toInt() > progress.at(i - 1).first().toInt());
    }

    void interruptionStopsWithoutResult()
    {
        QByteArray bytes(1 << 20, 'a');
        for (int i = 0; i < bytes.size(); i += 10)
            bytes[i] = '\n';
        std::vector<qint64> starts;
        int calls = 0;
        const bool finished = LineIndexer::scan(
            bytes.constData(), bytes.size(), starts, [](int) {}, [&calls] { return ++calls > 3; });
        QVERIFY(!finished);
        QVERIFY(starts.size() < size_t(bytes.size() / 10 / 2));
    }
};

QTEST_GUILESS_MAIN(TestLineIndexer)
#include "tst_lineindexer.moc"
