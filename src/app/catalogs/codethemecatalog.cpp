#include "app/catalogs/codethemecatalog.h"

#include "app/catalogs/keyedcatalog.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace codethemecatalog {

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
        t.dark = o.value(QLatin1String("dark")).toBool(false);
        const QJsonObject c = o.value(QLatin1String("colors")).toObject();
        auto s = [&c](const char *k) {
            return c.value(QLatin1String(k)).toString();
        };
        t.colors = Colors{s("text"),
                          s("paper"),
                          s("comment"),
                          s("keyword"),
                          s("string"),
                          s("number"),
                          s("preprocessor"),
                          s("type")};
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
    return keyedcatalog::load<Catalog>(QStringLiteral(":/catalog/code-themes.json"),
                                       overrideDocument,
                                       parse,
                                       merge,
                                       &Catalog::themes);
}

QJsonObject themeToJson(const Theme &t)
{
    const Colors &c = t.colors;
    QJsonObject colors;
    colors.insert(QLatin1String("text"), c.text);
    colors.insert(QLatin1String("paper"), c.paper);
    colors.insert(QLatin1String("comment"), c.comment);
    colors.insert(QLatin1String("keyword"), c.keyword);
    colors.insert(QLatin1String("string"), c.string);
    colors.insert(QLatin1String("number"), c.number);
    colors.insert(QLatin1String("preprocessor"), c.preprocessor);
    colors.insert(QLatin1String("type"), c.type);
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
    const Colors &c = t.colors;
    return {colorOr(c.comment, d[0]),
            colorOr(c.keyword, d[1]),
            colorOr(c.string, d[2]),
            colorOr(c.number, d[3]),
            colorOr(c.preprocessor, d[4]),
            colorOr(c.type, d[5])};
}

} // namespace codethemecatalog
