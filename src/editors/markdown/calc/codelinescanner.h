#pragma once

#include "editors/markdown/dialect/mdext.h"

#include <QString>

namespace unitcalc {

// Walks a text's lines from the top and tells which are code (fenced, or indented code after a
// blank line), so that no calculation is done inside them. One scanner per walk.
class CodeLineScanner
{
public:
    // True when the line is code; the state moves on to the next line.
    bool isCode(const QString &line);

private:
    mdext::FenceState m_fence;
    bool m_previousBlank = true;
    bool m_inIndentedCode = false;
    int m_listContentColumn = -1; // visual column of the open list item's text, -1 when none
};

} // namespace unitcalc
