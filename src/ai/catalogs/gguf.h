#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The metadata header of a GGUF model file (versions 2 and 3) and the memory that the model
// needs at a given context size. Only the header is read, never the tensor data.
namespace gguf {

struct HeaderInfo
{
    // An architecture was found and blockCount is above 0.
    bool ok = false;
    // The bytes given ended inside the metadata.
    bool truncated = false;
    int version = 0;
    QString architecture;
    QString name;
    qint64 fileBytes = 0;
    int contextLength = 0;
    int blockCount = 0;
    int embeddingLength = 0;
    int headCount = 0;
    int headCountKv = 0;
    QList<int> kvHeadsPerLayer;
    int keyLength = 0;
    int valueLength = 0;
};

struct MemoryEstimate
{
    bool ok = false;
    qint64 weightsBytes = 0;
    qint64 kvCacheBytes = 0;
    qint64 overheadBytes = 0;
    qint64 totalBytes = 0;
    int contextTokens = 0;
};

// The cursor over the header bytes: every read needs enough bytes left, and once one fails
// every later read fails too.
class Reader
{
public:
    explicit Reader(const QByteArray &bytes);

    bool ok() const { return m_ok; }
    // The last failure came from running out of bytes.
    bool outOfBytes() const { return m_outOfBytes; }
    qint64 remaining() const { return m_bytes.size() - m_pos; }

    quint32 readU32();
    quint64 readU64();
    QByteArray readString();
    bool skip(qint64 n);
    // Integer types 0 to 5, 10 and 11 into 64 bits; other types are refused without reading
    // and without failing the cursor.
    bool readInt(quint32 type, qint64 *value);
    // Skips a value; integer elements of a small fixed-size array go into `collect` when given.
    bool skipValue(quint32 type, int depth, QList<qint64> *collect = nullptr);

private:
    bool need(qint64 n);
    void fail(bool outOfBytes);

    QByteArray m_bytes;
    qint64 m_pos = 0;
    bool m_ok = true;
    bool m_outOfBytes = false;
};

HeaderInfo readHeader(const QString &path);
HeaderInfo parseHeader(const QByteArray &bytes);
MemoryEstimate estimateMemory(const HeaderInfo &header, int contextTokens);

} // namespace gguf
