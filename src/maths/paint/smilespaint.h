#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

// The chemical structure painter: a SMILES text as a picture.
namespace smilespaint {

struct Style
{
    QColor ink;
    QColor background;
    QColor accent;
    QFont font;
    double devicePixelRatio = 1.0;
};

// The first word of the info string (up to white space, ",", ";" or "{") is "smiles".
bool isFence(const QString &info);
// Stand-in until the structure layout and painter are built: every structure comes back as a
// null image, which callers treat as "cannot be drawn" and show the source instead.
QImage image(const QString &smiles, const Style &style);

} // namespace smilespaint
