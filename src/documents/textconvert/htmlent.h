#pragma once

#include <QString>

// HTML character references (numeric and named) decoded into their characters; a reference
// that names no character stays as written.
namespace htmlent {

QString decode(const QString &text);

} // namespace htmlent
