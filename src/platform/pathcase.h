#pragma once

#include <QString>

// The one place that decides how file names compare on this platform:
// case-insensitive on Windows, case-sensitive elsewhere.
namespace pathcase {

Qt::CaseSensitivity sensitivity();

// Whether two path components (or whole cleaned paths) name the same entry by text.
bool sameName(QStringView a, QStringView b);

} // namespace pathcase
