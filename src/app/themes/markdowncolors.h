#pragma once

#include <QColor>
#include <QList>

// The colours Markdown text is drawn with; a canvas list is empty or holds exactly six colours.
struct MarkdownColors
{
    QColor text;
    QColor heading;
    QColor link;
    QColor code;
    QColor codeBg;
    QColor quote;
    QColor markupDim;
    QColor markupActive;
    QList<QColor> canvasLight;
    QList<QColor> canvasDark;

    bool sameEightColors(const MarkdownColors &o) const
    {
        return text == o.text && heading == o.heading && link == o.link && code == o.code
               && codeBg == o.codeBg && quote == o.quote && markupDim == o.markupDim
               && markupActive == o.markupActive;
    }
    bool operator==(const MarkdownColors &o) const
    {
        return sameEightColors(o) && canvasLight == o.canvasLight && canvasDark == o.canvasDark;
    }
    bool operator!=(const MarkdownColors &o) const { return !(*this == o); }
};
