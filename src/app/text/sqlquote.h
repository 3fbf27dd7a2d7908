#pragma once

#include <QString>

namespace csv {
// The text in double quotes, inner double quotes doubled: a DuckDB identifier.
QString quoteField(const QString &text);
} // namespace csv

// The text with every apostrophe doubled; the caller adds the enclosing apostrophes.
QString escapeSqlLiteral(const QString &text);
