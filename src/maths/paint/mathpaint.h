#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

// The maths painter: a TeX formula as a transparent picture with a known baseline.
namespace mathpaint {

struct Style
{
    QColor ink;
    QColor background;
    QFont font;
    double devicePixelRatio = 1.0;
    int maxWidth = 0;
};

// Stand-in until the TeX layout and painter are built: every formula comes back as a null
// image, which callers treat as "cannot be drawn" and show the source instead.
QImage image(const QString &tex, bool display, const Style &style);

} // namespace mathpaint
