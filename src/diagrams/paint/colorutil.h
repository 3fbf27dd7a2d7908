#pragma once

#include <QColor>
#include <QString>

// Colour helpers of the painters: readable text colours, mixing, flattening, contrast.
// Pure functions; channels are taken as fractions 0..1 unless said otherwise.
namespace colorutil {

// Near white on a dark colour, near black on a light one.
QColor textColorFor(const QColor &background);
// a + (b - a) * t per channel, opaque; t is not clamped.
QColor blend(const QColor &a, const QColor &b, double t);
// The colour painted over the background and flattened to an opaque colour.
QColor over(const QColor &colour, const QColor &background);
// WCAG 2 relative luminance.
double luminance(const QColor &colour);
// The preferred colour when its contrast with the background reaches 4.5, else black or white.
QColor readableOn(const QColor &preferred, const QColor &background);
QColor blackOrWhite(const QColor &background);
// A colour from a diagram's text: empty gives the fallback, "none"/"transparent" transparent.
QColor fromText(const QString &text, const QColor &fallback);

} // namespace colorutil
