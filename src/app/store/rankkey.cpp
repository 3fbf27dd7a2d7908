#include "app/store/rankkey.h"

namespace rankkey {

namespace {

const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";

int digitValue(QChar c, int otherwise)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'z')
        return u - 'a' + 10;
    return otherwise;
}

} // namespace

QString between(const QString &lower, const QString &upper)
{
    QString result;
    QString b = upper;
    int i = 0;
    for (;;) {
        const int lo = i < lower.size() ? digitValue(lower.at(i), 0) : 0;
        int hi = 36;
        if (!b.isEmpty()) {
            if (i >= b.size())
                return result.size() >= lower.size() + 2 ? result.left(result.size() - 1) : lower;
            hi = digitValue(b.at(i), 36);
        }
        if (lo > hi)
            return lower;
        if (lo == hi) {
            result += QLatin1Char(kDigits[lo]);
            ++i;
            continue;
        }
        const int mid = (lo + hi) / 2;
        if (mid != lo) {
            result += QLatin1Char(kDigits[mid]);
            return result;
        }
        result += QLatin1Char(kDigits[lo]);
        ++i;
        b.clear();
    }
}

} // namespace rankkey
