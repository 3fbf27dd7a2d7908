#pragma once

#include <QColor>
#include <QIcon>

class QCalendarWidget;
class QPalette;

// Colours and icons with which calendar views style themselves from the palette.
namespace calendarstyle {

QColor accentColor(const QPalette &palette);
// Per channel a·(1 − t) + b·t, opaque.
QColor mix(const QColor &a, const QColor &b, double t);
// White on dark backgrounds, near-black on light ones.
QColor contrastText(const QColor &background);
void styleGrid(QCalendarWidget *grid,
               const QColor &base,
               const QColor &text,
               const QColor &placeholder);
// A 16 × 16 chevron pointing left or right.
QIcon chevronIcon(bool pointsLeft, const QColor &color);

} // namespace calendarstyle
