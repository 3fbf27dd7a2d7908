#pragma once

#include <QString>

class QTextBlock;
class QTextFrame;
class QTextTable;

// The body of a formatted document as Markdown: frames, blocks, inline runs and tables, written
// back the way the source wrote them wherever the document remembers it.
namespace wysiwyg {

struct WriteState;

void writeFrame(QTextFrame *frame, WriteState &state);
void writeBlock(const QTextBlock &block, WriteState &state);
// The Markdown of a block's runs; `verbatimStart` is set when the first run is a raw span.
// `suppressBold` leaves out the bold markers of text that is bold by its style (headings,
// header cells).
QString inlineMarkdown(const QTextBlock &block, bool &verbatimStart, bool suppressBold);
// A pipe table without a final line feed; empty for a table without rows or columns.
QString tableMarkdown(QTextTable *table);

} // namespace wysiwyg
