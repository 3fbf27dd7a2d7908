#include "database/connections/connectionenv.h"

#include <QCoreApplication>

namespace ConnectionEnv {

QString key(int env)
{
    switch (env) {
    case Development:
        return QStringLiteral("development");
    case Staging:
        return QStringLiteral("staging");
    case Production:
        return QStringLiteral("production");
    default:
        return {};
    }
}

int fromKey(const QString &text)
{
    const QString k = text.trimmed().toLower();
    if (k == QLatin1String("production"))
        return Production;
    if (k == QLatin1String("staging"))
        return Staging;
    if (k == QLatin1String("development"))
        return Development;
    return None;
}

QString label(int env)
{
    switch (env) {
    case Development:
        return QCoreApplication::translate("ConnectionEnv", "Desenvolvimento");
    case Staging:
        return QCoreApplication::translate("ConnectionEnv", "Homologação");
    case Production:
        return QCoreApplication::translate("ConnectionEnv", "Produção");
    default:
        return QCoreApplication::translate("ConnectionEnv", "Não definido");
    }
}

QString shortLabel(int env)
{
    switch (env) {
    case Development:
        return QCoreApplication::translate("ConnectionEnv", "DEV");
    case Staging:
        return QCoreApplication::translate("ConnectionEnv", "HML");
    case Production:
        return QCoreApplication::translate("ConnectionEnv", "PRD");
    default:
        return {};
    }
}

QColor color(int env)
{
    switch (env) {
    case Development:
        return QColor(46, 125, 50);
    case Staging:
        return QColor(154, 91, 0);
    case Production:
        return QColor(198, 40, 40);
    default:
        return {};
    }
}

QColor textColor(int env)
{
    return env != None ? QColor(Qt::white) : QColor();
}

} // namespace ConnectionEnv
