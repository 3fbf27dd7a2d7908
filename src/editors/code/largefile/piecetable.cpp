#include "editors/code/largefile/piecetable.h"

#include <QIODevice>

#include <algorithm>

namespace {

constexpr qint64 kWriteChunk = 1048576;

} // namespace

PieceTable::PieceTable(const char *base, qint64 size)
    : m_base(base)
    , m_length(qMax<qint64>(0, size))
{
    if (m_length > 0)
        m_pieces.push_back(Piece{true, 0, m_length});
}

QByteArray PieceTable::read(qint64 offset, qint64 count) const
{
    offset = qMax<qint64>(0, offset);
    count = qMin(count, m_length - offset);
    if (count <= 0)
        return QByteArray();
    QByteArray out;
    out.reserve(qsizetype(count));
    const qint64 end = offset + count;
    qint64 d = 0;
    for (const Piece &piece : m_pieces) {
        const qint64 pieceEnd = d + piece.length;
        if (pieceEnd > offset && d < end) {
            const qint64 from = qMax(offset, d);
            const qint64 to = qMin(end, pieceEnd);
            out.append(bufferOf(piece) + piece.start + (from - d), qsizetype(to - from));
        }
        if (pieceEnd >= end)
            break;
        d = pieceEnd;
    }
    return out;
}

void PieceTable::splitAt(qint64 offset)
{
    if (offset <= 0 || offset >= m_length)
        return;
    qint64 d = 0;
    for (auto it = m_pieces.begin(); it != m_pieces.end(); ++it) {
        if (d < offset && offset < d + it->length) {
            const Piece tail{it->fromBase, it->start + (offset - d), it->length - (offset - d)};
            it->length = offset - d;
            m_pieces.insert(it + 1, tail);
            return;
        }
        d += it->length;
        if (d >= offset)
            return;
    }
}

void PieceTable::insert(qint64 offset, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    offset = std::clamp<qint64>(offset, 0, m_length);
    const qint64 s = m_added.size();
    m_added.append(bytes);
    splitAt(offset);
    qint64 d = 0;
    auto it = m_pieces.begin();
    while (it != m_pieces.end() && d < offset) {
        d += it->length;
        ++it;
    }
    m_pieces.insert(it, Piece{false, s, bytes.size()});
    m_length += bytes.size();
    m_modified = true;
}

void PieceTable::remove(qint64 offset, qint64 count)
{
    if (count <= 0 || offset >= m_length)
        return;
    offset = qMax<qint64>(0, offset);
    count = qMin(count, m_length - offset);
    splitAt(offset);
    splitAt(offset + count);
    const qint64 end = offset + count;
    qint64 d = 0;
    auto first = m_pieces.end();
    auto last = m_pieces.end();
    for (auto it = m_pieces.begin(); it != m_pieces.end(); ++it) {
        if (d >= offset && d + it->length <= end) {
            if (first == m_pieces.end())
                first = it;
            last = it + 1;
        }
        d += it->length;
        if (d >= end)
            break;
    }
    if (first != m_pieces.end())
        m_pieces.erase(first, last);
    m_length -= count;
    m_modified = true;
}

bool PieceTable::writeTo(QIODevice *device) const
{
    if (!device)
        return false;
    for (const Piece &piece : m_pieces) {
        const char *from = bufferOf(piece) + piece.start;
        qint64 left = piece.length;
        while (left > 0) {
            const qint64 n = qMin(left, kWriteChunk);
            if (device->write(from, n) != n)
                return false;
            from += n;
            left -= n;
        }
    }
    return true;
}
