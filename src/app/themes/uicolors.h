#pragma once

#include <QColor>

class QPalette;

// The red, green and amber of error, success and warning texts, chosen to stay readable on
// light and on dark palettes.
namespace uicolors {

// A palette is light when the lightness of its Window colour is at least 128.
QColor danger(const QPalette &palette);
QColor success(const QPalette &palette);
QColor warning(const QPalette &palette);

} // namespace uicolors
