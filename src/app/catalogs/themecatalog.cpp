#include "app/catalogs/themecatalog.h"

#include "app/catalogs/themecatalogmerge.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace themecatalog {

std::optional<Theme> Catalog::find(const QString &key) const
{
    return themecatalogmerge::find<Theme>(themes, key);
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
    return themecatalogmerge::load<Catalog>(
        QStringLiteral(":/catalog/themes.json"), remoteBody, parse);
}

} // namespace themecatalog
