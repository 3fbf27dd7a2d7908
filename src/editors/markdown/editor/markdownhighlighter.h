#pragma once

#include "app/themes/markdowncolors.h"

#include <QList>
#include <QPair>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCharFormat>

#include <functional>

// Colours the Markdown source line by line. Block states: 0 ordinary line, 1 fenced code (or its
// opening fence), 2 front matter (or its opening delimiter). Display formats only.
//
// A large document is coloured lazily: a pass over all of it then only works out each block's
// state, marking the block pending, and the blocks are coloured when wanted (those on screen at
// once, the rest in slices on the event loop). This keeps opening a large note from holding the
// window for seconds.
class MarkdownHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit MarkdownHighlighter(QTextDocument *document);

    void setActiveBlock(int blockNumber);
    int activeBlock() const { return m_activeBlock; }
    void setDimMarkup(bool on);
    bool dimMarkup() const { return m_dimMarkup; }
    void setTemplateFields(bool on);
    void setCustomColors(bool use, const MarkdownColors &colors);

    // Documents with more characters than this are coloured lazily.
    static constexpr int kLazyCharacters = 256 * 1024;
    static bool isPending(const QTextBlock &block);
    bool isLazy() const { return m_lazy; }
    // Colours the whole document again, lazily when it is large.
    void rehighlightAll();
    // Runs `load` (which replaces the document's text) with only block states worked out when
    // the text is large.
    void loadText(qsizetype characters, const std::function<void()> &load);
    // Blocks `first`..`last` are the ones on screen: their pending blocks are coloured now, and
    // blocks of theirs that change later are coloured at once.
    void colourWanted(int first, int last);
    // Colours pending blocks from block `from` on, stopping after `count` blocks; gives the block
    // to go on from, or -1 once no block is pending (lazy colouring then ends).
    int colourSome(int from, int count);

signals:
    // Lazy colouring started: the blocks on screen and then the rest are to be coloured.
    void coloursPending();

protected:
    void highlightBlock(const QString &text) override;

private:
    using Ranges = QList<QPair<int, int>>;
    static constexpr int kPending = 0x100;
    static constexpr int kStateMask = 0xff;

    static int stateAfter(const QString &text, int blockNumber, int previous);

    MarkdownColors currentColors() const;
    bool darkPalette() const;
    QTextCharFormat codeFormat() const;
    QTextCharFormat headingFormat(int level) const;
    void markupFormat(int start, int length, const QTextCharFormat &base);
    void highlightFrontMatterLine(const QString &text, bool delimiter);
    void highlightInline(const QString &text, Ranges &skip);
    void highlightTemplateFields(const QString &text);
    void addSkipRanges(const QString &text, Ranges &skip) const;
    void markMisspelledWords(const QString &text, const Ranges &skip);

    bool m_dimMarkup = true;
    bool m_templateFields = false;
    int m_activeBlock = -1;
    bool m_inActiveBlock = false;
    bool m_useCustomColors = false;
    MarkdownColors m_customColors;
    bool m_lazy = false;
    bool m_bulk = false; // every block outside the wanted ones goes pending
    int m_wantFirst = 0;
    int m_wantLast = -1;
};
