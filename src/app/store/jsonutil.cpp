#include "app/store/jsonutil.h"

#include <cmath>

namespace jsonutil {

int positiveInt(const QJsonValue &value, int defaultValue)
{
    constexpr int kInvalid = 2147483647;
    if (value.isUndefined() || value.isNull())
        return defaultValue;
    if (!value.isDouble())
        return kInvalid;
    const double d = value.toDouble();
    if (!std::isfinite(d) || d < 1.0 || d >= 2147483647.0 || std::floor(d) != d)
        return kInvalid;
    return static_cast<int>(d);
}

} // namespace jsonutil
