#pragma once

#include <QList>
#include <QString>

class QTextDocument;
class QTextFormat;
class QTextTableCell;

namespace wysiwyg {

// What the block writers share while one document is written back to Markdown.
struct WriteState
{
    QString out;
    bool prevListItem = false;
    bool inCodeBlock = false;
    QString pendingFence; // closing fence line of the open fenced code block
    QString lastRawSource;
    int lastRawId = 0;
    QList<int> levels{0}; // content column of the items at each list depth
    int lastQuoteDepth = 0;
    bool afterTable = false;
    int extraBlankLines = 0;
    bool noBlankBefore = false;
    QString pendingItemMarker; // marker line held back for the item's first block
    int lastSourceLine = -1;   // source line of the last block written, -1 when unknown

    // Ends the previous block and writes the blank lines that separate the next one.
    void beginBlock(bool tightAfterItem, bool tightInCode, int quoteDepth);
    void closeCodeFence();
    void flushItemMarker();
    // The first line of a block with a held-back list marker put in front of it.
    QString takeItemMarker(const QString &line);
};

// The whole note text of a formatted document, front matter and final line feeds included.
QString toMarkdown(const QTextDocument *document);

void writeRawBlock(WriteState &state, const QTextFormat &blockFormat, const QString &source);
QString prefixLines(const QString &text, const QString &firstPrefix, const QString &restPrefix);
QString quotePrefix(const QTextFormat &blockFormat, int depth);
QString tableCellMarkdown(const QTextTableCell &cell, bool suppressBold);
QString splitFrontMatter(const QString &text, QString &body);

} // namespace wysiwyg
