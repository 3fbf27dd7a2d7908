#pragma once

#include "app/text/csv.h"
#include "app/text/csvtable.h"

#include <QAbstractTableModel>
#include <QByteArray>
#include <QStringList>

// A read-only table over a delimited text, parsed once on construction. The first row is the
// header when the dialect says so; a column whose sampled cells are mostly numbers is
// right-aligned.
class CsvTableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    CsvTableModel(const QString &text, const CsvDialect &dialect, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant
    headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    bool isNumericColumn(int column) const;

private:
    // Cells stay in the table's UTF-8 bytes until a view asks for them.
    CsvTable m_table;
    int m_firstRow = 0;
    QStringList m_header;
    int m_rowCount = 0;
    int m_columnTotal = 0;
    QByteArray m_numericColumns;
};
