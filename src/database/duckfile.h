#pragma once

#include <QString>

namespace duckfile {
// The DuckDB table expression that reads a data file, with the path matched literally.
QString sourceExpression(const QString &path);
} // namespace duckfile
