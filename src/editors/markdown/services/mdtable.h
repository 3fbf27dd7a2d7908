#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Pipe tables of notes as plain text lines: row tests, cells, parsing and re-alignment.
// A "|" preceded by an odd number of backslashes is escaped and belongs to its cell.
// Lengths count UTF-16 units. Reentrant: nothing is shared between calls.
namespace mdtable {

enum Alignment : int {
    AlignNone = 0,
    AlignLeft = 1,
    AlignCenter = 2,
    AlignRight = 3,
};

struct Table
{
    bool hasAlignmentRow = false;
    int alignmentRow = -1; // index in the input lines, -1 when none
    int columnCount = 0;
    QList<QStringList> rows;     // every line but the alignment row, not padded
    QList<Alignment> alignments; // exactly columnCount entries
};

QStringList splitCells(const QString &line);
bool isAlignmentRow(const QString &line);
bool isTableRow(const QString &line);
bool isTableStart(const QString &header, const QString &next);
Table parse(const QStringList &lines);

QString padCell(const QString &text, int width, Alignment alignment);
// The lines of one table with every column padded to one width; same count and order.
QStringList align(const QStringList &lines);
QString emptyRow(int columnCount);

// 0-based index of the cell that holds the caret.
int columnAt(const QString &line, int position);
// Position where the text of that cell starts; the line length when there is no such cell.
int cellStart(const QString &line, int column);

} // namespace mdtable
