#include "app/themecatalog.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace themecatalog {

std::optional<Theme> Catalog::find(const QString &key) const
{
    for (const Theme &t : themes) {
        if (t.key == key)
            return t;
    }
    return std::nullopt;
}

Catalog parse(const QByteArray &body)
{
    Catalog cat;
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject())
        return cat;
    const QJsonObject root = doc.object();
    cat.schema = root.value(QLatin1String("schema")).toInt(0);
    cat.updatedAt = root.value(QLatin1String("updatedAt")).toString();
    const QJsonArray themes = root.value(QLatin1String("themes")).toArray();
    for (const QJsonValue &v : themes) {
        const QJsonObject o = v.toObject();
        Theme t;
        t.key = o.value(QLatin1String("key")).toString();
        if (t.key.isEmpty())
            continue;
        t.name = o.value(QLatin1String("name")).toString();
        if (t.name.isEmpty())
            t.name = t.key;
        t.styleGroup = o.value(QLatin1String("styleGroup")).toInt(0);
        const QJsonObject colors = o.value(QLatin1String("colors")).toObject();
        for (auto it = colors.begin(); it != colors.end(); ++it)
            t.colors.insert(it.key(), it.value().toString());
        cat.themes.append(t);
    }
    return cat;
}

Catalog load(const QByteArray &remoteBody)
{
    QByteArray builtIn;
    QFile f(QStringLiteral(":/catalog/themes.json"));
    if (f.open(QIODevice::ReadOnly))
        builtIn = f.readAll();
    Catalog cat = parse(builtIn);
    if (remoteBody.isEmpty())
        return cat;
    const Catalog remote = parse(remoteBody);
    if (remote.themes.isEmpty())
        return cat;
    cat.schema = remote.schema;
    cat.updatedAt = remote.updatedAt;
    for (const Theme &t : remote.themes) {
        bool replaced = false;
        for (Theme &own : cat.themes) {
            if (own.key == t.key) {
                own = t;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            cat.themes.append(t);
    }
    return cat;
}

} // namespace themecatalog
