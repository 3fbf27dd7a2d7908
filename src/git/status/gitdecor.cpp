#include "git/status/gitdecor.h"

namespace gitdecor {

Decoration forStatus(const QString &code)
{
    if (code.isEmpty())
        return {};
    const QColor green(58, 158, 58);
    const QColor orange(217, 139, 0);
    if (code == QLatin1String("??"))
        return {green, QStringLiteral("U"), true};
    if (code.contains(QLatin1Char('U')) || code == QLatin1String("DD")
        || code == QLatin1String("AA"))
        return {QColor(142, 68, 173), QStringLiteral("!"), true};
    if (code.contains(QLatin1Char('A')))
        return {green, QStringLiteral("A"), true};
    if (code.contains(QLatin1Char('D')))
        return {QColor(192, 57, 43), QStringLiteral("D"), true};
    if (code.contains(QLatin1Char('R')))
        return {orange, QStringLiteral("R"), true};
    return {orange, QStringLiteral("M"), true};
}

} // namespace gitdecor
