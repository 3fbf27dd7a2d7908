#include "app/catalogs/codethemes.h"

#include "app/catalogs/themecatalogmerge.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace codethemes {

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
    for (const QJsonValue &v : root.value(QLatin1String("themes")).toArray()) {
        const QJsonObject o = v.toObject();
        Theme t;
        t.key = o.value(QLatin1String("key")).toString();
        if (t.key.isEmpty())
            continue;
        t.name = o.value(QLatin1String("name")).toString();
        if (t.name.isEmpty())
            t.name = t.key;
        t.dark = o.value(QLatin1String("dark")).toBool(false);
        const QJsonObject c = o.value(QLatin1String("colors")).toObject();
        auto s = [&c](const char *k) {
            return c.value(QLatin1String(k)).toString();
        };
        t.text = s("text");
        t.paper = s("paper");
        t.comment = s("comment");
        t.keyword = s("keyword");
        t.string = s("string");
        t.number = s("number");
        t.preprocessor = s("preprocessor");
        t.type = s("type");
        cat.themes.append(t);
    }
    return cat;
}

Catalog load(const QByteArray &remoteBody)
{
    return themecatalogmerge::load<Catalog>(
        QStringLiteral(":/catalog/code-themes.json"), remoteBody, parse);
}

QJsonObject themeToJson(const Theme &t)
{
    QJsonObject colors;
    colors.insert(QLatin1String("text"), t.text);
    colors.insert(QLatin1String("paper"), t.paper);
    colors.insert(QLatin1String("comment"), t.comment);
    colors.insert(QLatin1String("keyword"), t.keyword);
    colors.insert(QLatin1String("string"), t.string);
    colors.insert(QLatin1String("number"), t.number);
    colors.insert(QLatin1String("preprocessor"), t.preprocessor);
    colors.insert(QLatin1String("type"), t.type);
    QJsonObject o;
    o.insert(QLatin1String("key"), t.key);
    o.insert(QLatin1String("name"), t.name);
    o.insert(QLatin1String("dark"), t.dark);
    o.insert(QLatin1String("colors"), colors);
    return o;
}

QColor colorOr(const QString &text, const QColor &fallback)
{
    const QColor c = QColor::fromString(text);
    return c.isValid() ? c : fallback;
}

std::array<QColor, 6> syntaxColors(const Theme &t, const std::array<QColor, 6> &d)
{
    return {colorOr(t.comment, d[0]),
            colorOr(t.keyword, d[1]),
            colorOr(t.string, d[2]),
            colorOr(t.number, d[3]),
            colorOr(t.preprocessor, d[4]),
            colorOr(t.type, d[5])};
}

} // namespace codethemes
