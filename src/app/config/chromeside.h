#pragma once

#include <QString>

// The two words that store a side of the window: "left" (0) and "right" (1).
namespace chromeside {

int fromName(const QString &name, int fallback);
QString name(int side);

} // namespace chromeside
