#pragma once

#include <QColor>
#include <QSyntaxHighlighter>

// Strikes checked checklist items through in a faded colour.
class DoneHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit DoneHighlighter(QTextDocument *document);

    QColor doneColor;

protected:
    void highlightBlock(const QString &text) override;
};
