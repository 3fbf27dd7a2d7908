#pragma once

#include <QString>

class QTextTable;

namespace mdtable {
struct Table;
}

namespace wysiwyg {

struct ReadContext;

// Inserts a parsed pipe table at the context's cursor as a QTextTable whose cells are read as
// small Markdown documents; the cursor ends at the end of the document.
void insertTable(const mdtable::Table &table, ReadContext &context);

// Fills one cell. Leading block syntax (a list number, heading hashes, a quote marker, a fence)
// stays literal text so that a cell never turns into a block of another kind. `alignment` is
// the column's code: 0 none, 1 left, 2 centre, 3 right. `lineOffset` is the note line of the
// table's header row.
void fillTableCell(QTextTable *table,
                   int row,
                   int column,
                   const QString &text,
                   bool header,
                   int alignment,
                   int lineOffset);

} // namespace wysiwyg
