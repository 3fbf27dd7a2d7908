#pragma once

#include <QString>

// The target of the Markdown link under a column of a source line: an inline link
// "[text](target "title")", an autolink "<https://...>" or a bare web address. Empty when
// the column is on no link.
namespace linkatcursor {

QString hrefAt(const QString &line, int column);

} // namespace linkatcursor
