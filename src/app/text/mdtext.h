#pragma once

#include <QString>

namespace mdtext {

// Length of the Markdown structure at the start of a line: indentation, quote markers,
// a heading marker, a list marker and a task box. 0 when there is none.
int linePrefixLength(const QString &line);

} // namespace mdtext
