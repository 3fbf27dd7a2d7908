#pragma once

#include "app/text/csv.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// A delimited text read in place: the UTF-8 bytes and where each field lies in them. A cell
// becomes a QString only when asked for, so a large file costs little more than its bytes.
// The cells are those that csv::parse gives for the same text.
class CsvTable
{
public:
    CsvTable() = default;

    // Indexes UTF-8 bytes; the table keeps them (shared, never copied).
    static CsvTable fromUtf8(const QByteArray &utf8, const CsvDialect &dialect);

    qsizetype rowCount() const { return qsizetype(m_rows.size()); }
    qsizetype columnCount(qsizetype row) const;
    // Empty past the row's last cell.
    QString cell(qsizetype row, qsizetype column) const;
    QStringList row(qsizetype row) const;
    QList<QStringList> toList() const;
    const QByteArray &bytes() const { return m_bytes; }

private:
    // Field starts in fixed blocks: growing never copies the index nor needs twice its size.
    template<typename T>
    class Blocks
    {
    public:
        void push(T value)
        {
            if ((m_size & Mask) == 0)
                m_blocks.emplace_back(new T[Block]);
            m_blocks.back()[m_size & Mask] = value;
            ++m_size;
        }
        T at(qsizetype i) const { return m_blocks[size_t(i >> Shift)][i & Mask]; }
        qsizetype size() const { return m_size; }

    private:
        static constexpr int Shift = 16;
        static constexpr qsizetype Block = qsizetype(1) << Shift;
        static constexpr qsizetype Mask = Block - 1;
        std::vector<std::unique_ptr<T[]>> m_blocks;
        qsizetype m_size = 0;
    };

    struct RowSpan
    {
        qsizetype firstField = 0;
        qint64 end = 0; // where the row's last field ends
    };

    qsizetype fieldCount() const { return m_wide ? m_wideStarts.size() : m_starts.size(); }
    // A field's start and whether it was quoted.
    qint64 startOf(qsizetype field, bool *quoted) const;

    // Texts under 2 GiB keep 4 bytes a field; the top bit marks a quoted field.
    static constexpr quint32 QuotedBit = quint32(1) << 31;
    static constexpr qint64 WideQuotedBit = qint64(1) << 62;

    QByteArray m_bytes;
    QByteArray m_quote;
    qsizetype m_delimiterSize = 1;
    bool m_wide = false;
    Blocks<quint32> m_starts;
    Blocks<qint64> m_wideStarts;
    std::vector<RowSpan> m_rows;
};
