#include "ai/catalogs/gguf.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

// Writes GGUF headers for the tests, in the published layout.
class Writer
{
public:
    explicit Writer(quint32 version = 3, quint64 entries = 0)
    {
        bytes = "GGUF";
        u32(version);
        u64(0);
        countAt = bytes.size();
        u64(entries);
    }
    void setCount(quint64 n) { qToLittleEndian<quint64>(n, bytes.data() + countAt); }
    void u32(quint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        bytes.append(b, 4);
    }
    void u64(quint64 v)
    {
        char b[8];
        qToLittleEndian(v, b);
        bytes.append(b, 8);
    }
    void str(const QByteArray &s)
    {
        u64(quint64(s.size()));
        bytes.append(s);
    }
    void key(const QByteArray &k, quint32 type)
    {
        str(k);
        u32(type);
        ++entries;
        setCount(entries);
    }
    void string(const QByteArray &k, const QByteArray &v)
    {
        key(k, 8);
        str(v);
    }
    void uint32(const QByteArray &k, quint32 v)
    {
        key(k, 4);
        u32(v);
    }
    void int32(const QByteArray &k, qint32 v)
    {
        key(k, 5);
        u32(quint32(v));
    }
    void uint64(const QByteArray &k, quint64 v)
    {
        key(k, 10);
        u64(v);
    }
    void int32Array(const QByteArray &k, const QList<qint32> &values)
    {
        key(k, 9);
        u32(5);
        u64(quint64(values.size()));
        for (qint32 v : values)
            u32(quint32(v));
    }
    // The usual numbers of a small llama model.
    void llama()
    {
        string("general.architecture", "llama");
        string("general.name", "Tiny");
        uint32("llama.context_length", 2048);
        uint32("llama.block_count", 28);
        uint32("llama.embedding_length", 2048);
        uint32("llama.attention.head_count", 16);
        uint32("llama.attention.head_count_kv", 8);
    }

    QByteArray bytes;
    qsizetype countAt = 0;
    quint64 entries = 0;
};

} // namespace

class TestGguf : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    QString write(const QString &name, const QByteArray &bytes, qint64 totalSize = -1)
    {
        const QString path = m_dir.filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly))
            return QString();
        f.write(bytes);
        if (totalSize > bytes.size())
            f.resize(totalSize);
        return path;
    }

private slots:
    void headerNumbers()
    {
        Writer w;
        w.llama();
        const gguf::HeaderInfo h = gguf::parseHeader(w.bytes);
        QVERIFY(h.ok);
        QVERIFY(!h.truncated);
        QCOMPARE(h.version, 3);
        QCOMPARE(h.architecture, QStringLiteral("llama"));
        QCOMPARE(h.name, QStringLiteral("Tiny"));
        QCOMPARE(h.blockCount, 28);
        QCOMPARE(h.headCountKv, 8);
        QCOMPARE(h.fileBytes, qint64(0));
    }

    void refusedFiles()
    {
        QCOMPARE(gguf::parseHeader(QByteArray(23, 'G')).version, 0);
        QByteArray other = Writer().bytes;
        other[0] = 'X';
        QCOMPARE(gguf::parseHeader(other).version, 0);
        Writer v1(1);
        v1.llama();
        const gguf::HeaderInfo h = gguf::parseHeader(v1.bytes);
        QCOMPARE(h.version, 1);
        QVERIFY(!h.ok);
        QVERIFY(h.architecture.isEmpty());
        QVERIFY(gguf::readHeader(m_dir.filePath(QStringLiteral("missing.gguf"))).version == 0);
        // A folder is no model file.
        QVERIFY(!gguf::readHeader(m_dir.path()).ok);
    }

    void typesAndClamping()
    {
        Writer w;
        w.uint32("general.architecture", 7);
        w.string("general.name", "x");
        QVERIFY(!gguf::parseHeader(w.bytes).ok);

        Writer big;
        big.string("general.architecture", "llama");
        big.uint64("llama.context_length", quint64(1) << 40);
        big.int32("llama.block_count", -3);
        const gguf::HeaderInfo h = gguf::parseHeader(big.bytes);
        QCOMPARE(h.contextLength, 1073741824);
        QCOMPARE(h.blockCount, 0);
        QVERIFY(!h.ok);
    }

    void perLayerHeads()
    {
        QList<qint32> heads(32, 4);
        heads[5] = 8;
        Writer w;
        w.llama();
        w.int32Array("llama.attention.head_count_kv", heads);
        const gguf::HeaderInfo h = gguf::parseHeader(w.bytes);
        QCOMPARE(h.kvHeadsPerLayer.size(), 32);
        QCOMPARE(h.headCountKv, 8);

        Writer many;
        many.string("general.architecture", "llama");
        many.uint32("llama.block_count", 2);
        many.int32Array("llama.attention.head_count_kv", QList<qint32>(5000, 2));
        const gguf::HeaderInfo skipped = gguf::parseHeader(many.bytes);
        QVERIFY(skipped.ok);
        QVERIFY(skipped.kvHeadsPerLayer.isEmpty());
        QCOMPARE(skipped.headCountKv, 0);
    }

    void deepArraysEndTheLoop()
    {
        Writer w;
        w.string("general.architecture", "llama");
        w.uint32("llama.block_count", 3);
        w.key("deep", 9);
        for (int level = 0; level < 4; ++level) {
            w.u32(9);
            w.u64(1);
        }
        w.u32(4);
        w.u64(1);
        w.u32(1);
        w.uint32("llama.embedding_length", 99);
        const gguf::HeaderInfo h = gguf::parseHeader(w.bytes);
        QVERIFY(!h.truncated);
        QVERIFY(h.ok);
        QCOMPARE(h.blockCount, 3);
        QCOMPARE(h.embeddingLength, 0);
    }

    void truncatedHeaders()
    {
        Writer w;
        w.llama();
        const QByteArray cut = w.bytes.left(w.bytes.size() - 2);
        const gguf::HeaderInfo h = gguf::parseHeader(cut);
        QVERIFY(h.truncated);
        QVERIFY(!h.ok);
        QCOMPARE(h.architecture, QStringLiteral("llama"));
        QCOMPARE(h.blockCount, 0);
    }

    void growingPrefix()
    {
        // A tokenizer-like string of 6 MiB pushes the numbers past the first 4 MiB.
        Writer w;
        w.string("general.architecture", "llama");
        w.string("tokenizer.blob", QByteArray(6 * 1024 * 1024, 'x'));
        w.uint32("llama.block_count", 28);
        const QString big = write(QStringLiteral("big.gguf"), w.bytes, 100LL * 1024 * 1024);
        const gguf::HeaderInfo h = gguf::readHeader(big);
        QVERIFY(!h.truncated);
        QVERIFY(h.ok);
        QCOMPARE(h.fileBytes, 100LL * 1024 * 1024);

        // A 2 MiB file cut inside its metadata is read once and comes back truncated.
        const QString small = write(QStringLiteral("small.gguf"), w.bytes.left(2 * 1024 * 1024));
        const gguf::HeaderInfo cut = gguf::readHeader(small);
        QVERIFY(cut.truncated);
        QVERIFY(!cut.ok);
        QCOMPARE(cut.fileBytes, 2LL * 1024 * 1024);
    }

    void memoryEstimate()
    {
        gguf::HeaderInfo h;
        h.ok = true;
        h.fileBytes = 2000000000;
        h.blockCount = 28;
        h.headCount = 16;
        h.embeddingLength = 2048;
        h.headCountKv = 8;
        const gguf::MemoryEstimate e = gguf::estimateMemory(h, 8192);
        QVERIFY(e.ok);
        QCOMPARE(e.kvCacheBytes, qint64(939524096));
        QCOMPARE(e.overheadBytes, qint64(587904819));
        QCOMPARE(e.totalBytes, qint64(3527428915));
        QCOMPARE(e.contextTokens, 8192);

        h.contextLength = 2048;
        QCOMPARE(gguf::estimateMemory(h, 8192).contextTokens, 2048);
        const gguf::MemoryEstimate none = gguf::estimateMemory(h, -5);
        QCOMPARE(none.kvCacheBytes, qint64(0));
        QCOMPARE(none.totalBytes, qint64(2400000000));

        h.kvHeadsPerLayer = {1, 2, 3};
        QCOMPARE(gguf::estimateMemory(h, 10).kvCacheBytes, qint64(256 * 10 * 6 * 2));
        h.ok = false;
        QVERIFY(!gguf::estimateMemory(h, 10).ok);

        // Absurd headers saturate instead of wrapping around.
        gguf::HeaderInfo huge;
        huge.ok = true;
        huge.fileBytes = 1;
        huge.blockCount = 1073741824;
        huge.headCountKv = 1073741824;
        huge.keyLength = 1073741824;
        huge.valueLength = 1073741824;
        QVERIFY(gguf::estimateMemory(huge, 1073741824).totalBytes > 0);
    }
};

QTEST_GUILESS_MAIN(TestGguf)
#include "tst_gguf.moc"
