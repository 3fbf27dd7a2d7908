#include "app/catalogs/themecatalog.h"

#include "app/catalogs/keyedcatalog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace themecatalog {

const Theme *Catalog::find(const QString &key) const
{
    return keyedcatalog::find<Theme>(themes, &Theme::key, key);
}

Catalog parse(const QByteArray &document)
{
    Catalog cat;
    const QJsonDocument doc = QJsonDocument::fromJson(document);
    if (!doc.isObject())
        return cat;
    const QJsonObject root = doc.object();
    cat.schema = catalogjson::wholeInt32(root.value(QLatin1String("schema")));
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
        t.styleGroup = catalogjson::wholeInt32(o.value(QLatin1String("styleGroup")));
        const QJsonObject colors = o.value(QLatin1String("colors")).toObject();
        for (auto it = colors.begin(); it != colors.end(); ++it)
            t.colors.insert(it.key(), it.value().toString());
        cat.themes.append(t);
    }
    return cat;
}

Catalog merge(const Catalog &builtIn, const Catalog &override)
{
    return keyedcatalog::merge(builtIn, override, &Catalog::themes, &Theme::key);
}

Catalog load(const QByteArray &overrideDocument)
{
    return keyedcatalog::load<Catalog>(
        QStringLiteral(":/catalog/themes.json"), overrideDocument, parse, merge, &Catalog::themes);
}

} // namespace themecatalog
