#include "database/connections/zucseam.h"

#include "database/connections/connectionenv.h"

#include <QJsonDocument>
#include <QJsonObject>

ZucRegistry *ZucRegistry::instance()
{
    static ZucRegistry *registry = new ZucRegistry;
    return registry;
}

namespace zucseam {

QList<int> loadedEnvironmentsForScript(const QString &)
{
    return {};
}

bool isLoaded(const QString &)
{
    return false;
}

ScriptOrigins readScriptOrigins(const QByteArray &bytes)
{
    ScriptOrigins out;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return out;
    const QJsonObject o = doc.object();
    out.ok = true;
    const QJsonValue version = o.value(QLatin1String("version"));
    if (version.isDouble())
        out.version = version.toInt(1);
    out.environment = ConnectionEnv::fromKey(o.value(QLatin1String("environment")).toString());
    out.scriptsBaseZuc = o.value(QLatin1String("scriptsBase")).toString() == QLatin1String("zuc");
    out.scripts = o.value(QLatin1String("scripts")).toObject().keys();
    return out;
}

} // namespace zucseam
