#pragma once

#include <QByteArray>

#include <vector>

class QIODevice;

// The content of a large file as pieces of the read-only mapped bytes and of an append-only
// buffer of inserted bytes: edits never copy the mapping.
class PieceTable
{
public:
    PieceTable(const char *base, qint64 size);

    QByteArray read(qint64 offset, qint64 count) const;
    void insert(qint64 offset, const QByteArray &bytes);
    void remove(qint64 offset, qint64 count);
    // Streams the content in writes of at most 1 MiB; false on a short write.
    bool writeTo(QIODevice *device) const;

    qint64 length() const { return m_length; }
    bool isModified() const { return m_modified; }

private:
    struct Piece
    {
        bool fromBase = true;
        qint64 start = 0;
        qint64 length = 0;
    };

    void splitAt(qint64 offset);
    const char *bufferOf(const Piece &piece) const
    {
        return piece.fromBase ? m_base : m_added.constData();
    }

    const char *m_base = nullptr;
    QByteArray m_added;
    std::vector<Piece> m_pieces;
    qint64 m_length = 0;
    bool m_modified = false;
};
