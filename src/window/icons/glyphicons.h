#pragma once

#include <QColor>
#include <QIcon>

// The small line glyphs of tool buttons, drawn in the icon colour of the surface the button
// sits on, so one glyph looks the same in every window and follows light and dark themes.
namespace glyphicons {

enum Kind {
    Plus = 0,
    ChevronUp = 1,
    ChevronDown = 2,
    More = 3,
    Close = 4,
    Minus = 5,
    Branch = 6,
    Braces = 7,
    ArrowToBar = 8,
    Tag = 9,
    Checklist = 10,
};

// A 16 x 16 icon of that kind in that colour; a kind outside the table is fully transparent.
QIcon icon(int kind, const QColor &color);

} // namespace glyphicons
