#include "app/text/csvtable.h"

#include "app/text/csvscan.h"

CsvTable CsvTable::fromUtf8(const QByteArray &utf8, const CsvDialect &dialect)
{
    using Token = csvscan::Token<char>;
    CsvTable table;
    table.m_bytes = utf8;
    const QByteArray delimiter = QString(dialect.delimiter).toUtf8();
    table.m_quote = dialect.quote.isNull() ? QByteArray() : QString(dialect.quote).toUtf8();
    const QByteArray terminator = dialect.lineTerminator.toUtf8();
    table.m_delimiterSize = delimiter.size();
    table.m_wide = utf8.size() >= qsizetype(QuotedBit);
    // Rows are few next to fields; a guess from the first line spares most re-growing.
    const qsizetype firstBreak = utf8.indexOf('\n');
    if (firstBreak > 0)
        table.m_rows.reserve(size_t(utf8.size() / (firstBreak + 1) + 16));
    qsizetype rowFirst = 0;
    qint64 lastEnd = 0;
    csvscan::scan(
        table.m_bytes.constData(),
        table.m_bytes.size(),
        Token{delimiter.constData(), delimiter.size()},
        Token{table.m_quote.constData(), table.m_quote.size()},
        Token{terminator.constData(), terminator.size()},
        [&](qsizetype start, qsizetype end, bool quoted) {
            if (table.m_wide)
                table.m_wideStarts.push(qint64(start) | (quoted ? WideQuotedBit : 0));
            else
                table.m_starts.push(quint32(start) | (quoted ? QuotedBit : 0));
            lastEnd = end;
        },
        [&] {
            table.m_rows.push_back({rowFirst, lastEnd});
            rowFirst = table.fieldCount();
        });
    return table;
}

qint64 CsvTable::startOf(qsizetype field, bool *quoted) const
{
    if (m_wide) {
        const qint64 raw = m_wideStarts.at(field);
        *quoted = raw & WideQuotedBit;
        return raw & ~WideQuotedBit;
    }
    const quint32 raw = m_starts.at(field);
    *quoted = raw & QuotedBit;
    return qint64(raw & ~QuotedBit);
}

qsizetype CsvTable::columnCount(qsizetype row) const
{
    if (row < 0 || row >= rowCount())
        return 0;
    const qsizetype next = row + 1 < rowCount() ? m_rows[size_t(row + 1)].firstField : fieldCount();
    return next - m_rows[size_t(row)].firstField;
}

QString CsvTable::cell(qsizetype row, qsizetype column) const
{
    if (column < 0 || column >= columnCount(row))
        return {};
    const RowSpan &span = m_rows[size_t(row)];
    const qsizetype index = span.firstField + column;
    bool quoted = false;
    bool nextQuoted = false;
    const qsizetype start = qsizetype(startOf(index, &quoted));
    const qsizetype end = column + 1 < columnCount(row)
                              ? qsizetype(startOf(index + 1, &nextQuoted)) - m_delimiterSize
                              : qsizetype(span.end);
    const char *d = m_bytes.constData();
    if (!quoted)
        return QString::fromUtf8(d + start, end - start);
    QByteArray text;
    text.reserve(end - start);
    csvscan::unquote(
        d,
        start,
        end,
        csvscan::Token<char>{m_quote.constData(), m_quote.size()},
        [&](qsizetype from, qsizetype length) { text.append(d + from, length); },
        [&] { text.append(m_quote); });
    return QString::fromUtf8(text);
}

QStringList CsvTable::row(qsizetype row) const
{
    QStringList cells;
    const qsizetype n = columnCount(row);
    cells.reserve(n);
    for (qsizetype c = 0; c < n; ++c)
        cells.append(cell(row, c));
    return cells;
}

QList<QStringList> CsvTable::toList() const
{
    QList<QStringList> rows;
    rows.reserve(rowCount());
    for (qsizetype r = 0; r < rowCount(); ++r)
        rows.append(row(r));
    return rows;
}
