#pragma once

#include <QColor>

class QPalette;

// Colour helpers shared by the agenda and the activity widgets.
namespace agenda {

// Opaque mix of a and b: each channel a·(1 − t) + b·t.
QColor blend(const QColor &a, const QColor &b, double t);
QColor accentColor(const QPalette &palette);
// White on dark backgrounds, near-black on light ones.
QColor readableTextOn(const QColor &background);

} // namespace agenda
