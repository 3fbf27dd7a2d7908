#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QRegularExpression;

// Moves Markdown list items one level deeper or shallower in whole-document text and renumbers
// the ordered lists the move touches. Knows nothing of editors.
namespace mdlist {

struct ShiftResult
{
    QString text;
    int anchor = 0;
    int position = 0;
};

// Groups: 1 prefix (indentation and quote markers), 2 marker with its space, 3 number,
// 4 delimiter, 5 rest of the line.
const QRegularExpression &itemPattern();
// Indents (or outdents) the items of the lines that anchor..position span; false when nothing
// changed, and then the key does its ordinary work.
bool shiftItems(const QString &text, int anchor, int position, bool indent, ShiftResult *result);
// The column an item at `index` with `blanks` leading blanks indents to, or -1.
int siblingContentColumn(const QStringList &lines, int index, int blanks);
bool isListBlockLine(const QString &line);
int leadingBlanks(const QString &line);
// Renumbers the ordered lists around lines first..last; deltas track each line's length change.
void renumber(QStringList &lines, int first, int last, QList<int> &deltas);

} // namespace mdlist
