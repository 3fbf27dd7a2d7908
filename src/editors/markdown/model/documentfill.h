#pragma once

#include <QString>

class QTextCharFormat;
class QTextDocument;

namespace wysiwyg {

// Clears the document and fills it from a note's Markdown: front matter and final line feeds
// kept as document properties, pipe tables as tables, admonition and display-maths blocks as
// raw blocks, everything else through the Markdown walk. `base` is the format of all inserted
// text. Mode 1 shows template questions as their whole source. One undo step.
void fillDocument(const QString &markdown,
                  QTextDocument *document,
                  const QTextCharFormat &base,
                  int mode = 0);

} // namespace wysiwyg
