#include "app/catalogs/toolinstallrecipe.h"

#include "app/catalogs/aiprovidercatalog.h"
#include "app/catalogs/toolcatalog.h"

#include <QJsonArray>
#include <QJsonObject>

namespace toolinstall {

Recipe readRecipe(const QJsonValue &value, const QString &language)
{
    Recipe r;
    if (!value.isObject())
        return r;
    const QJsonObject o = value.toObject();
    r.command = o.value(QLatin1String("command")).toString();
    const QJsonObject byPlatform = o.value(QLatin1String("commandByPlatform")).toObject();
    for (const QString &key : toolcatalog::platformKeys()) {
        const QString command = byPlatform.value(key).toString();
        if (!command.isEmpty()) {
            r.command = command;
            break;
        }
    }
    r.requiresKey = o.value(QLatin1String("requiresKey")).toString();
    r.portableUrl = o.value(QLatin1String("portableUrl")).toString();
    QJsonValue steps = o.value(QLatin1String("steps"));
    if (steps.isObject())
        steps = aiprovidercatalog::localizedValue(steps.toObject(), language);
    const QJsonArray array = steps.toArray();
    for (const QJsonValue &s : array) {
        const QString line = s.toString();
        if (!line.isEmpty())
            r.steps.append(line);
    }
    return r;
}

} // namespace toolinstall
