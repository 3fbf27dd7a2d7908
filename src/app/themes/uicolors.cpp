#include "app/themes/uicolors.h"

#include <QPalette>

namespace uicolors {

namespace {

bool isLight(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness() >= 128;
}

} // namespace

QColor danger(const QPalette &palette)
{
    return isLight(palette) ? QColor(198, 40, 40) : QColor(229, 115, 115);
}

QColor success(const QPalette &palette)
{
    return isLight(palette) ? QColor(46, 125, 50) : QColor(129, 199, 132);
}

QColor warning(const QPalette &palette)
{
    return isLight(palette) ? QColor(160, 96, 0) : QColor(255, 213, 79);
}

} // namespace uicolors
