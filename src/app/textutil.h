#pragma once

#include <QString>

namespace textutil {

// An optional minus, no leading zeros, an optional fraction; no plus, exponent or grouping.
bool isPlainNumber(const QString &text);

} // namespace textutil
