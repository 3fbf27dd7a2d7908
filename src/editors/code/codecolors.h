#pragma once

#include <QColor>
#include <QList>

// The six syntax colours (comment, keyword, string, number, preprocessor, type) as the code
// editor, the previews and the formatted editor use them.
namespace codecolors {

// The palette colour of a style kind: 0 comment, 1 keyword, 2 string, 3 number, 4 type (the
// sixth colour), 5 preprocessor (the fifth); invalid for any other kind.
QColor colorOf(int kind, const QList<QColor> &palette);

// Each colour through ensureContrast against the background; the input when the background is
// invalid. Remembers its last answer per thread.
QList<QColor> readablePalette(const QList<QColor> &palette, const QColor &background);

// The colour, lightened or darkened along its HSL lightness until it reaches a contrast ratio
// of 4.5 against the background.
QColor ensureContrast(const QColor &colour, const QColor &background);

// WCAG 2 relative luminance and contrast ratio.
double relativeLuminance(const QColor &colour);
double contrastRatio(const QColor &a, const QColor &b);

} // namespace codecolors
