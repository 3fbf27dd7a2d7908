#include "app/config/chromeside.h"

namespace chromeside {

int fromName(const QString &name, int fallback)
{
    if (name == QLatin1String("left"))
        return 0;
    if (name == QLatin1String("right"))
        return 1;
    return fallback;
}

QString name(int side)
{
    return side == 1 ? QStringLiteral("right") : QStringLiteral("left");
}

} // namespace chromeside
