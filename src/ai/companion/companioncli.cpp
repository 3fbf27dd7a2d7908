#include "ai/companion/companioncli.h"

#include "app/store/apppaths.h"

namespace companioncli {

QString fileName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("kovra.exe");
#else
    return QStringLiteral("kovra");
#endif
}

QString exePath()
{
    return apppaths::appDir() + QLatin1Char('/') + fileName();
}

} // namespace companioncli
