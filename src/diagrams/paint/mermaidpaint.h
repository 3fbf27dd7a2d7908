#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

// The diagram painter: a diagram block's text as a picture.
namespace mermaidpaint {

struct Style
{
    QColor background;
    QColor text;
    QFont font;
    double devicePixelRatio = 1.0;
    int maxWidth = 0;
};

// The drawing style for the current screen and palette; callers set maxWidth.
Style defaultStyle();

// The first word of the info string (up to white space, ",", ";" or "{") is "mermaid".
bool isFence(const QString &info);
// Stand-in until the diagram compilers and painter are built: every diagram comes back as a
// null image, which callers treat as "cannot be drawn" and show the source instead.
QImage image(const QString &text, const Style &style);

} // namespace mermaidpaint
