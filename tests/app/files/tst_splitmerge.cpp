#include "app/files/mergejob.h"
#include "app/files/splitmerge.h"
#include "support/fixturefiles.h"

#include <QtTest>

#include <thread>

#include <sys/stat.h>

namespace {

// Writes the bytes and hands back the path.
QString put(const QString &path, const QByteArray &bytes)
{
    return fixture::write(path, bytes) ? path : QString();
}

} // namespace

class TestSplitMerge : public QObject
{
    Q_OBJECT

private slots:
    void countLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("lines");
        QTest::newRow("two lines, final lf") << QByteArray("a\nb\n") << 2;
        QTest::newRow("two lines, no final lf") << QByteArray("a\nb") << 2;
        QTest::newRow("empty") << QByteArray() << 0;
        QTest::newRow("two line feeds") << QByteArray("\n\n") << 2;
        QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << 2;
        QTest::newRow("bare cr") << QByteArray("a\rb\rc") << 1;
    }
    void countLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, lines);
        QTemporaryDir dir;
        QCOMPARE(splitmerge::countLines(put(dir.filePath("f.txt"), bytes)), lines);
    }

    void namesAndCounts()
    {
        QCOMPARE(splitmerge::partName("x", 7, 3, "csv"), QString("x_007.csv"));
        QCOMPARE(splitmerge::partName("x", 7, 0, QString()), QString("x_7"));
        QCOMPARE(splitmerge::partName(QString(), 12, 1, "md"), QString("_12.md"));
        QCOMPARE(splitmerge::partName("notas", 1000, 3, "md"), QString("notas_1000.md"));
        QCOMPARE(splitmerge::ceilDiv(0, 10), 0);
        QCOMPARE(splitmerge::ceilDiv(10, 0), 0);
        QCOMPARE(splitmerge::ceilDiv(10, 3), 4);
        QCOMPARE(splitmerge::ceilDiv(qint64(1) << 40, qint64(1) << 20), qint64(1) << 20);
        QTemporaryDir dir;
        QCOMPARE(splitmerge::countLines(dir.filePath("nada.txt")), 0);
        // A FIFO is never opened: it would wait for a writer for good.
        QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600), 0);
        QCOMPARE(splitmerge::countLines(dir.filePath("fifo")), 0);
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QString failed;
        QCOMPARE(splitmerge::concatBytes({dir.filePath("fifo")}, &out, &failed), -2);
        QCOMPARE(failed, dir.filePath("fifo"));
    }

    void splitBySizeRoundTrips()
    {
        QTemporaryDir dir;
        QByteArray bytes("\xEF\xBB\xBF");
        for (int i = 0; bytes.size() < 2500; ++i)
            bytes += QByteArray::number(i) + "\r\n";
        bytes.truncate(2500);
        const QString source = put(dir.filePath("dados.txt"), bytes);
        QDir(dir.path()).mkdir("out");
        bool ok = false;
        const QStringList parts
            = splitmerge::splitBySize(source, dir.filePath("out"), "dados", 3, "txt", 1024, &ok);
        QVERIFY(ok);
        QCOMPARE(parts.size(), 3);
        QCOMPARE(QFileInfo(parts.at(0)).fileName(), QString("dados_001.txt"));
        QCOMPARE(QFileInfo(parts.at(2)).size(), 452);
        QBuffer joined;
        joined.open(QIODevice::WriteOnly);
        QCOMPARE(splitmerge::concatBytes(parts, &joined), 3);
        QCOMPARE(joined.data(), bytes);
    }

    void splitBySizeNeverOverwrites()
    {
        QTemporaryDir dir;
        const QString source = put(dir.filePath("a.bin"), QByteArray(2500, 'x'));
        put(dir.filePath("a_002.bin"), "mine");
        bool ok = true;
        QVERIFY(splitmerge::splitBySize(source, dir.path(), "a", 3, "bin", 1024, &ok).isEmpty());
        QVERIFY(!ok);
        QVERIFY(!QFile::exists(dir.filePath("a_001.bin")));
        QCOMPARE(fixture::read(dir.filePath("a_002.bin")), QByteArray("mine"));
        // A dangling link takes its name too.
        QVERIFY(QFile::link(dir.filePath("nowhere"), dir.filePath("b_001.bin")));
        QCOMPARE(splitmerge::existingParts(dir.path(), "b", 2, 3, "bin").size(), 1);
    }

    void splitBySizeFailureLeavesNoPart()
    {
        QTemporaryDir dir;
        const QString source = put(dir.filePath("a.bin"), QByteArray(3000, 'x'));
        // An output folder that does not exist is never created: nothing is written.
        bool ok = true;
        QVERIFY(splitmerge::splitBySize(source, dir.filePath("missing"), "a", 3, "bin", 1024, &ok)
                    .isEmpty());
        QVERIFY(!ok);
        QVERIFY(QDir(dir.path()).entryList({"a_*"}).isEmpty());
    }

    void splitLines_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("header");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("header repeated") << "h\n1\n2\n3\n"
                                         << 2 << true << QStringList{"h\n1\n2\n", "h\n3\n"};
        QTest::newRow("no final lf") << "1\n2\n3" << 2 << false << QStringList{"1\n2", "3"};
        QTest::newRow("header only") << "h\n" << 2 << true << QStringList{};
        QTest::newRow("empty") << "" << 2 << false << QStringList{};
        QTest::newRow("crlf kept") << "a\r\nb\r\n" << 1 << false << QStringList{"a\r\n", "b\r\n"};
        QTest::newRow("n below 1") << "a\nb" << 0 << false << QStringList{"a", "b"};
    }
    void splitLines()
    {
        QFETCH(QString, text);
        QFETCH(int, n);
        QFETCH(bool, header);
        QFETCH(QStringList, parts);
        QCOMPARE(splitmerge::splitLines(text, n, header), parts);
    }

    void splitBySeparator_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QStringList>("parts");
        QTest::newRow("headings") << "intro\n# A\na\n# B\nb\n"
                                  << "^#" << QStringList{"intro", "# A\na", "# B\nb\n"};
        QTest::newRow("first line matches") << "# A\na\n# B\nb"
                                            << "^#" << QStringList{"# A\na", "# B\nb"};
        QTest::newRow("invalid pattern") << "x\ny"
                                         << "(" << QStringList{"x\ny"};
        QTest::newRow("empty pattern") << "x\ny"
                                       << "" << QStringList{"x\ny"};
        QTest::newRow("empty text") << ""
                                    << "^#" << QStringList{""};
    }
    void splitBySeparator()
    {
        QFETCH(QString, text);
        QFETCH(QString, pattern);
        QFETCH(QStringList, parts);
        const QStringList got = splitmerge::splitBySeparator(text, pattern);
        QCOMPARE(got, parts);
        QCOMPARE(got.join('\n'), text);
    }

    void concatTextDecodesAndKeepsOneHeader()
    {
        QTemporaryDir dir;
        QByteArray utf16("\xFF\xFE", 2);
        for (QChar c : QStringLiteral("ção\n"))
            utf16 += char(c.unicode() & 0xFF), utf16 += char(c.unicode() >> 8);
        const QString a = put(dir.filePath("a.txt"), utf16);
        const QString b = put(dir.filePath("b.txt"),
                              "\xEF\xBB\xBF"
                              "fim\n");
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        QCOMPARE(splitmerge::concatText({a, b}, &out, QString(), false), 2);
        QCOMPARE(out.data(), QByteArray("ção\nfim\n"));

        const QString c1 = put(dir.filePath("1.csv"), "id;nome\r\n1;a\r\n");
        const QString c2 = put(dir.filePath("2.csv"), "id;nome\r\n2;b\r\n");
        const QString c3 = put(dir.filePath("3.csv"), "ID;nome\r\n3;c\r\n");
        QBuffer csv;
        csv.open(QIODevice::WriteOnly);
        QCOMPARE(splitmerge::concatText({c1, c2, c3}, &csv, QString(), true), 3);
        QCOMPARE(csv.data(), QByteArray("id;nome\r\n1;a\r\n2;b\r\nID;nome\r\n3;c\r\n"));

        QBuffer sep;
        sep.open(QIODevice::WriteOnly);
        QString failed;
        QCOMPARE(splitmerge::concatText({c1, dir.filePath("x.csv")}, &sep, "\n", false, &failed),
                 -2);
        QCOMPARE(failed, dir.filePath("x.csv"));
    }

    void containsPathFollowsLinks()
    {
        QTemporaryDir dir;
        const QString a = put(dir.filePath("a.txt"), "a");
        QVERIFY(QFile::link(a, dir.filePath("l.txt")));
        QVERIFY(splitmerge::containsPath(dir.filePath("l.txt"), {dir.filePath("b.txt"), a}));
        QVERIFY(splitmerge::containsPath(dir.path() + "/./a.txt", {a}));
        QVERIFY(!splitmerge::containsPath(dir.filePath("b.txt"), {a}));
    }

    void mergeJobOutcomes()
    {
        QTemporaryDir dir;
        const QString a = put(dir.filePath("a.txt"), "um\n");
        const QString b = put(dir.filePath("b.txt"), "dois\n");
        const QString out = put(dir.filePath("out.txt"), "antigo");
        std::atomic<bool> cancel{false};
        QString failed;

        MergeJob job{{a, b}, out, false, "---\n", false};
        QCOMPARE(job.run(cancel, failed), MergeStatus::Ok);
        QCOMPARE(fixture::read(out), QByteArray("um\n---\ndois\n"));

        put(out, "antigo");
        MergeJob missing{{a, dir.filePath("sumiu.txt")}, out, true, {}, false};
        QCOMPARE(missing.run(cancel, failed), MergeStatus::ReadFailed);
        QCOMPARE(failed, dir.filePath("sumiu.txt"));
        QCOMPARE(fixture::read(out), QByteArray("antigo"));

        cancel = true;
        QCOMPARE(job.run(cancel, failed), MergeStatus::Cancelled);
        QCOMPARE(fixture::read(out), QByteArray("antigo"));
        const QString fresh = dir.filePath("novo.txt");
        MergeJob none{{a}, fresh, true, {}, false};
        QCOMPARE(none.run(cancel, failed), MergeStatus::Cancelled);
        QVERIFY(!QFile::exists(fresh));

        cancel = false;
        MergeJob noFolder{{a}, dir.filePath("sem/pasta.txt"), true, {}, false};
        QCOMPARE(noFolder.run(cancel, failed), MergeStatus::WriteFailed);
    }

    void cancelDuringBinaryMerge()
    {
        QTemporaryDir dir;
        // Three inputs of 8 MiB: the flag set from another thread stops the join at a block.
        QStringList inputs;
        for (int i = 0; i < 3; ++i)
            inputs << put(dir.filePath(QString("p%1").arg(i)), QByteArray(0x800000, char('a' + i)));
        const QString out = put(dir.filePath("out.bin"), "antes");
        std::atomic<bool> cancel{false};
        MergeJob job{inputs, out, true, {}, false};
        QString failed;
        MergeStatus status = MergeStatus::Ok;
        std::thread worker([&] { status = job.run(cancel, failed); });
        cancel = true;
        worker.join();
        QCOMPARE(status, MergeStatus::Cancelled);
        QCOMPARE(fixture::read(out), QByteArray("antes"));
    }
};

QTEST_GUILESS_MAIN(TestSplitMerge)
#include "tst_splitmerge.moc"
