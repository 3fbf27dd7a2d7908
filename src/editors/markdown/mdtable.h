#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Pipe tables of notes: row tests and parsing.
namespace mdtable {

struct Table
{
    bool valid = false;
    QList<QStringList> rows; // the first row is the header; the alignment row is not a row
    QList<int> alignments;   // 0 none, 1 left, 2 centre, 3 right
    int columnCount = 0;
};

bool isTableRow(const QString &line);
bool isSeparatorRow(const QString &line);
bool startsTable(const QString &line, const QString &next);
QStringList splitCells(const QString &line);
Table parse(const QStringList &lines);

} // namespace mdtable
