#include "capture/stickynotes/donehighlighter.h"

#include "capture/stickynotes/checklist.h"

DoneHighlighter::DoneHighlighter(QTextDocument *document)
    : QSyntaxHighlighter(document)
{}

void DoneHighlighter::highlightBlock(const QString &text)
{
    if (!checklist::isChecked(currentBlock()))
        return;
    QTextCharFormat done;
    done.setFontStrikeOut(true);
    done.setForeground(doneColor);
    setFormat(0, int(text.size()), done);
}
