#pragma once

#include <QString>

// Order keys for manual ordering without renumbering: texts over 0-9a-z that compare as text.
namespace rankkey {

// A key that sorts between lower and upper (either may be empty for an open end), or lower
// itself when there is no room.
QString between(const QString &lower, const QString &upper);

} // namespace rankkey
