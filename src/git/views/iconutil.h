#pragma once

#include <QColor>
#include <QIcon>

namespace iconutil {

// A filled, antialiased circle of the colour, inset 2 pixels; cached per colour (the first
// size asked for a colour is the one kept).
QIcon colorDot(const QColor &color, int size);

} // namespace iconutil
