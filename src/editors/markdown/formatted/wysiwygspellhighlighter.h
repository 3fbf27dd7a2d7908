#pragma once

#include <QList>
#include <QSyntaxHighlighter>

class WysiwygEditor;

// The formatted editor's highlighter: underlines the words the spell service rejects, leaving
// out code, links, inline items, web addresses and template placeholders, and colours the code
// of fenced code blocks as it is typed. Its formats are layout-only: never in the document and
// never written back.
class WysiwygSpellHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    WysiwygSpellHighlighter(QTextDocument *document, QObject *parent);
    ~WysiwygSpellHighlighter() override;

    void setEditor(WysiwygEditor *editor) { m_editor = editor; }

protected:
    void highlightBlock(const QString &text) override;

private:
    void highlightCode(const QString &text);
    void highlightWords(const QString &text);

    WysiwygEditor *m_editor = nullptr;
    int m_cachedRevision = -1;
    int m_cachedFenceStart = -1;
    QString m_cachedLanguage;
    QList<int> m_cachedRuns;
};
