#pragma once

#include <QJsonValue>

namespace jsonutil {

// A whole number from 1 to 2147483646; absent or null gives the default, anything else
// (text, fraction, zero, negative, too large) gives 2147483647 so version checks refuse it.
int positiveInt(const QJsonValue &value, int defaultValue);

} // namespace jsonutil
