#pragma once

#include <QString>
#include <QStringList>

namespace wysiwyg {

struct ReadContext;

// Parses one chunk of Markdown with cmark and inserts its blocks and formatted text at the
// context's cursor, recording how the source was written so the writer can reproduce it.
void insertMarkdown(const QString &text, ReadContext &context);

// A run of lines that may form a pipe table: the table when it parses as one, else the lines
// as Markdown. `firstLine` is the body line of the run's first line. The run is cleared.
void flushPendingLines(QStringList &pending, ReadContext &context, int firstLine);

// A cmark source column (UTF-8 bytes, counted from 1) as an index into the line.
int byteColumnToIndex(const QString &line, int column);

} // namespace wysiwyg
