#pragma once

#include <QList>
#include <QStringList>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextListFormat>

class QTextCursor;
class QTextDocument;
class QTextList;

namespace wysiwyg {

// The state shared by all chunks of one document fill: where the next block goes, which lists
// and quotes are open, and the line bookkeeping that lets a block know how its source was laid
// out. Owned by the caller for one fill; each chunk continues where the previous one stopped.
struct ReadContext
{
    QTextDocument *document = nullptr;
    QTextCursor *cursor = nullptr;
    QList<QTextList *> lists; // one per open Markdown list; null until its first item
    QList<QTextListFormat> listFormats;
    int quoteDepth = 0;
    bool firstBlock = true; // the cursor's empty block is reused for the first block
    bool quoteStartPending = false;
    QTextCharFormat baseCharFormat;
    bool keepTemplateQuestions = false;
    int lineOffset = 0;     // note line of the chunk's first line
    int nodeStartLine = -1; // note line of the node being entered
    int nodeEndLine = -1;
    int lastEndLine = -1; // end line of the node that started the last block
    bool itemPending = false;
    QStringList sourceLines; // the chunk as the parser saw it
    QStringList bodyLines;   // the whole note body as written
    int bodyFirstLine = 0;   // note line of bodyLines[0]
    int blockStartLine = -1;
    int breakCount = 0;

    void startBlock(const QTextBlockFormat &format);
    // Empty blocks for the blank lines beyond the first between the last block and this one.
    void insertGapBlocks(const QTextBlockFormat &format);
    // The empty block that keeps two adjacent quotes or code blocks apart.
    void insertSeparatorBlock(int depth);
    // Text with the note dialect's spans turned into raw spans.
    void insertInline(const QString &text, const QTextCharFormat &base);
};

// A new block format carrying the open quote depth and how its prefix was written.
QTextBlockFormat baseBlockFormat(ReadContext &context);

// The text shown for a raw span of the given kind (a RunKind value).
QString inlineDisplayText(int kind,
                          const QString &raw,
                          const QString &inner,
                          bool keepTemplateQuestions = false);

} // namespace wysiwyg
