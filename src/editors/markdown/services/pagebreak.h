#pragma once

#include <QString>

// The page-break line that the insert commands write and the writers keep; `mdext::isPageBreak`
// recognises it.
namespace pagebreak {

QString html();

} // namespace pagebreak
