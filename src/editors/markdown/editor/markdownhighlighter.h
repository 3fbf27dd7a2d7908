#pragma once

#include "app/themes/markdowncolors.h"

#include <QList>
#include <QPair>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

// Colours the Markdown source line by line. Block states: 0 ordinary line, 1 fenced code (or its
// opening fence), 2 front matter (or its opening delimiter). Display formats only.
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

protected:
    void highlightBlock(const QString &text) override;

private:
    using Ranges = QList<QPair<int, int>>;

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
};
