#pragma once

#include <QString>

namespace timefmt {

// Minutes after midnight as "HH:MM" (90 -> "01:30", 1440 -> "24:00").
QString hhmm(int minutes);

} // namespace timefmt
