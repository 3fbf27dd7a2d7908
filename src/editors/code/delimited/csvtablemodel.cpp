#include "editors/code/delimited/csvtablemodel.h"

namespace {

constexpr int kSampleRows = 200;

} // namespace

CsvTableModel::CsvTableModel(const QString &text, const CsvDialect &dialect, QObject *parent)
    : QAbstractTableModel(parent)
    , m_table(CsvTable::fromUtf8(text.toUtf8(), dialect))
{
    const qsizetype total = m_table.rowCount();
    if (total > 0 && dialect.header) {
        m_header = m_table.row(0);
        m_firstRow = 1;
    }
    m_rowCount = int(qMin<qsizetype>(total - m_firstRow, INT_MAX));
    qsizetype widest = m_header.size();
    for (qsizetype r = m_firstRow; r < total; ++r)
        widest = qMax(widest, m_table.columnCount(r));
    m_columnTotal = int(qMin<qsizetype>(widest, INT_MAX));

    m_numericColumns = QByteArray(m_columnTotal, '\0');
    const int sample = qMin(kSampleRows, m_rowCount);
    for (int c = 0; c < m_columnTotal; ++c) {
        int filled = 0;
        int numbers = 0;
        for (int r = 0; r < sample; ++r) {
            if (c >= m_table.columnCount(m_firstRow + r))
                continue;
            const QString cell = m_table.cell(m_firstRow + r, c).trimmed();
            if (cell.isEmpty())
                continue;
            ++filled;
            if (csv::looksNumeric(cell))
                ++numbers;
        }
        if (filled > 0 && 2 * numbers >= filled)
            m_numericColumns[c] = 1;
    }
}

int CsvTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rowCount;
}

int CsvTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columnTotal;
}

bool CsvTableModel::isNumericColumn(int column) const
{
    return column >= 0 && column < m_numericColumns.size() && m_numericColumns.at(column) != 0;
}

QVariant CsvTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::TextAlignmentRole) {
        const Qt::Alignment horizontal
            = isNumericColumn(index.column()) ? Qt::AlignRight : Qt::AlignLeft;
        return QVariant::fromValue(Qt::Alignment(horizontal | Qt::AlignVCenter));
    }
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    const qsizetype row = m_firstRow + index.row();
    if (index.row() >= m_rowCount || index.column() >= m_table.columnCount(row))
        return QVariant();
    return m_table.cell(row, index.column());
}

QVariant CsvTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal) {
        if (section >= 0 && section < m_header.size())
            return m_header.at(section);
        return QString::number(section + 1);
    }
    return section + 1;
}
