#include "ai/catalogs/gguf.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QtEndian>

#include <algorithm>
#include <limits>

namespace gguf {

namespace {

enum Type : quint32 {
    Uint8 = 0,
    Int8 = 1,
    Uint16 = 2,
    Int16 = 3,
    Uint32 = 4,
    Int32 = 5,
    Float32 = 6,
    Bool = 7,
    String = 8,
    Array = 9,
    Uint64 = 10,
    Int64 = 11,
    Float64 = 12,
};

constexpr qint64 kClamp = 1073741824; // 2^30
constexpr int kMaxDepth = 3;
constexpr quint64 kMaxCollected = 4096;

// The size of a scalar type, 0 for strings and arrays, -1 for a type number that is invalid.
int scalarSize(quint32 type)
{
    switch (type) {
    case Uint8:
    case Int8:
    case Bool:
        return 1;
    case Uint16:
    case Int16:
        return 2;
    case Uint32:
    case Int32:
    case Float32:
        return 4;
    case Uint64:
    case Int64:
    case Float64:
        return 8;
    case String:
    case Array:
        return 0;
    default:
        return -1;
    }
}

int clamped(qint64 v)
{
    if (v < 1)
        return 0;
    return int(std::min(v, kClamp));
}

} // namespace

Reader::Reader(const QByteArray &bytes)
    : m_bytes(bytes)
{}

void Reader::fail(bool outOfBytes)
{
    if (m_ok)
        m_outOfBytes = outOfBytes;
    m_ok = false;
}

bool Reader::need(qint64 n)
{
    if (!m_ok)
        return false;
    if (n < 0 || n > remaining()) {
        fail(n >= 0);
        return false;
    }
    return true;
}

quint32 Reader::readU32()
{
    if (!need(4))
        return 0;
    const quint32 v = qFromLittleEndian<quint32>(m_bytes.constData() + m_pos);
    m_pos += 4;
    return v;
}

quint64 Reader::readU64()
{
    if (!need(8))
        return 0;
    const quint64 v = qFromLittleEndian<quint64>(m_bytes.constData() + m_pos);
    m_pos += 8;
    return v;
}

QByteArray Reader::readString()
{
    const quint64 length = readU64();
    if (!m_ok)
        return QByteArray();
    if (length > quint64(remaining())) {
        fail(true);
        return QByteArray();
    }
    const QByteArray s = m_bytes.mid(m_pos, qsizetype(length));
    m_pos += qint64(length);
    return s;
}

bool Reader::skip(qint64 n)
{
    if (!need(n))
        return false;
    m_pos += n;
    return true;
}

bool Reader::readInt(quint32 type, qint64 *value)
{
    qint64 v = 0;
    switch (type) {
    case Uint8:
    case Int8: {
        if (!need(1))
            return false;
        const auto b = static_cast<quint8>(m_bytes.at(m_pos));
        v = type == Int8 ? qint64(static_cast<qint8>(b)) : qint64(b);
        m_pos += 1;
        break;
    }
    case Uint16:
    case Int16: {
        if (!need(2))
            return false;
        const quint16 u = qFromLittleEndian<quint16>(m_bytes.constData() + m_pos);
        v = type == Int16 ? qint64(static_cast<qint16>(u)) : qint64(u);
        m_pos += 2;
        break;
    }
    case Uint32:
    case Int32: {
        const quint32 u = readU32();
        if (!m_ok)
            return false;
        v = type == Int32 ? qint64(static_cast<qint32>(u)) : qint64(u);
        break;
    }
    case Uint64: {
        const quint64 u = readU64();
        if (!m_ok)
            return false;
        v = qint64(std::min<quint64>(u, quint64(1) << 62));
        break;
    }
    case Int64: {
        const quint64 u = readU64();
        if (!m_ok)
            return false;
        v = static_cast<qint64>(u);
        break;
    }
    default:
        return false;
    }
    *value = v;
    return true;
}

bool Reader::skipValue(quint32 type, int depth, QList<qint64> *collect)
{
    if (type == String) {
        readString();
        return m_ok;
    }
    if (type != Array) {
        const int size = scalarSize(type);
        if (size < 0) {
            fail(false);
            return false;
        }
        return skip(size);
    }
    if (depth > kMaxDepth) {
        fail(false);
        return false;
    }
    const quint32 elementType = readU32();
    const quint64 count = readU64();
    if (!m_ok)
        return false;
    const int size = scalarSize(elementType);
    if (size <= 0) {
        for (quint64 i = 0; i < count; ++i) {
            if (!skipValue(elementType, depth + 1))
                return false;
        }
        return true;
    }
    if (quint64(remaining()) / quint64(size) < count) {
        fail(true);
        return false;
    }
    if (collect && elementType != Float32 && elementType != Float64 && count <= kMaxCollected) {
        for (quint64 i = 0; i < count; ++i) {
            qint64 v = 0;
            if (!readInt(elementType, &v)) {
                // A bool among the numbers: not a list this reader knows.
                fail(false);
                return false;
            }
            collect->append(v);
        }
        return true;
    }
    return skip(qint64(count) * size);
}

HeaderInfo parseHeader(const QByteArray &bytes)
{
    HeaderInfo info;
    if (bytes.size() < 24 || !bytes.startsWith("GGUF"))
        return info;
    Reader r(bytes);
    r.skip(4);
    info.version = int(r.readU32());
    if (info.version != 2 && info.version != 3)
        return info;
    r.readU64();
    const quint64 entries = r.readU64();

    QHash<QString, qint64> ints;
    QHash<QString, QList<qint64>> lists;
    for (quint64 i = 0; i < entries; ++i) {
        const QString key = QString::fromUtf8(r.readString());
        const quint32 type = r.readU32();
        if (!r.ok()) {
            info.truncated = true;
            return info;
        }
        if (type == String) {
            const QString value = QString::fromUtf8(r.readString());
            if (key == QLatin1String("general.architecture"))
                info.architecture = value;
            else if (key == QLatin1String("general.name"))
                info.name = value;
        } else if (type == Array) {
            if (key.endsWith(QLatin1String(".attention.head_count_kv"))) {
                QList<qint64> values;
                if (r.skipValue(type, 0, &values) && !values.isEmpty())
                    lists.insert(key, values);
            } else {
                r.skipValue(type, 0);
            }
        } else {
            qint64 v = 0;
            if (r.readInt(type, &v))
                ints.insert(key, v);
            else
                r.skipValue(type, 0);
        }
        if (!r.ok()) {
            if (r.outOfBytes()) {
                info.truncated = true;
                return info;
            }
            break;
        }
    }
    if (info.architecture.isEmpty())
        return info;

    const QString prefix = info.architecture + QLatin1Char('.');
    auto number = [&](const char *suffix) {
        return clamped(ints.value(prefix + QLatin1String(suffix)));
    };
    info.contextLength = number("context_length");
    info.blockCount = number("block_count");
    info.embeddingLength = number("embedding_length");
    info.headCount = number("attention.head_count");
    info.keyLength = number("attention.key_length");
    info.valueLength = number("attention.value_length");
    const QList<qint64> perLayer = lists.value(prefix + QLatin1String("attention.head_count_kv"));
    if (!perLayer.isEmpty()) {
        for (qint64 v : perLayer)
            info.kvHeadsPerLayer.append(clamped(v));
        info.headCountKv
            = *std::max_element(info.kvHeadsPerLayer.begin(), info.kvHeadsPerLayer.end());
    } else {
        info.headCountKv = number("attention.head_count_kv");
    }
    info.ok = info.blockCount > 0;
    return info;
}

HeaderInfo readHeader(const QString &path)
{
    // Only a regular file: a pipe or a device would block or never end.
    if (!QFileInfo(path).isFile())
        return HeaderInfo();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return HeaderInfo();
    const qint64 size = f.size();
    HeaderInfo info;
    for (const qint64 length : {qint64(4194304), qint64(33554432), qint64(134217728)}) {
        if (!f.seek(0))
            return HeaderInfo();
        const qint64 wanted = std::min(length, size);
        const QByteArray bytes = f.read(wanted);
        info = parseHeader(bytes);
        if (!info.truncated || wanted >= size)
            break;
    }
    info.fileBytes = size;
    return info;
}

MemoryEstimate estimateMemory(const HeaderInfo &h, int contextTokens)
{
    MemoryEstimate e;
    if (!h.ok || h.fileBytes <= 0)
        return e;
    qint64 ctx = std::max(0, contextTokens);
    if (h.contextLength > 0 && h.contextLength < ctx)
        ctx = h.contextLength;
    const qint64 headSize = h.headCount > 0 ? h.embeddingLength / h.headCount : 0;
    const qint64 keyWidth = h.keyLength > 0 ? h.keyLength : headSize;
    const qint64 valueWidth = h.valueLength > 0 ? h.valueLength : headSize;
    qint64 heads = 0;
    if (!h.kvHeadsPerLayer.isEmpty()) {
        for (int v : h.kvHeadsPerLayer)
            heads += v;
    } else {
        heads = qint64(h.headCountKv) * h.blockCount;
    }
    // Every factor is at most 2^30; an absurd header saturates instead of wrapping.
    const __int128 kv = __int128(keyWidth + valueWidth) * ctx * heads * 2;
    const __int128 limit = std::numeric_limits<qint64>::max() / 4;
    e.weightsBytes = h.fileBytes;
    e.kvCacheBytes = qint64(std::min(kv, limit));
    const __int128 sum = std::min<__int128>(__int128(e.weightsBytes) + e.kvCacheBytes, limit);
    e.overheadBytes = qint64(sum / 5);
    e.totalBytes = qint64(sum) + e.overheadBytes;
    e.contextTokens = int(ctx);
    e.ok = true;
    return e;
}

} // namespace gguf
