#include "app/catalogs/mdthemecatalog.h"

#include "app/catalogs/keyedcatalog.h"

#include "app/config/fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace mdthemecatalog {

const Theme *Catalog::find(const QString &key) const
{
    return keyedcatalog::find<Theme>(themes, &Theme::key, key);
}

QStringList readCanvasColors(const QJsonValue &value)
{
    static const QRegularExpression re(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    const QJsonArray arr = value.toArray();
    if (arr.size() != 6)
        return {};
    QStringList out;
    for (const QJsonValue &v : arr) {
        const QString t = v.toString().trimmed();
        if (!re.match(t).hasMatch())
            return {};
        out.append(t.toLower());
    }
    return out;
}

Theme themeFromJson(const QJsonObject &o)
{
    Theme t;
    t.source = o;
    t.key = o.value(QLatin1String("key")).toString();
    t.name = o.value(QLatin1String("name")).toString();
    if (t.name.isEmpty())
        t.name = t.key;
    t.dark = o.value(QLatin1String("dark")).toBool(false);
    t.font = o.value(QLatin1String("font")).toString();
    for (const QJsonValue &v : o.value(QLatin1String("fonts")).toArray()) {
        const QString f = v.toString().trimmed();
        if (f.isEmpty() || t.fonts.contains(f, Qt::CaseInsensitive))
            continue;
        t.fonts.append(f);
    }
    t.fontSize = catalogjson::wholeInt32(o.value(QLatin1String("fontSize")));
    const QJsonObject c = o.value(QLatin1String("colors")).toObject();
    auto s = [&c](const char *k) {
        return c.value(QLatin1String(k)).toString();
    };
    t.colors = Colors{s("text"),
                      s("heading"),
                      s("link"),
                      s("code"),
                      s("codeBg"),
                      s("quote"),
                      s("markupDim"),
                      s("markupActive")};
    const QJsonObject canvas = o.value(QLatin1String("canvasColors")).toObject();
    t.canvasColors.light = readCanvasColors(canvas.value(QLatin1String("light")));
    t.canvasColors.dark = readCanvasColors(canvas.value(QLatin1String("dark")));
    return t;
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
        if (o.value(QLatin1String("key")).toString().isEmpty())
            continue;
        cat.themes.append(themeFromJson(o));
    }
    return cat;
}

Catalog merge(const Catalog &builtIn, const Catalog &override)
{
    return keyedcatalog::merge(builtIn, override, &Catalog::themes, &Theme::key);
}

Catalog load(const QByteArray &overrideDocument)
{
    return keyedcatalog::load<Catalog>(QStringLiteral(":/catalog/markdown-themes.json"),
                                       overrideDocument,
                                       parse,
                                       merge,
                                       &Catalog::themes);
}

QJsonObject themeToJson(const Theme &t)
{
    QJsonObject o = t.source;
    o.insert(QLatin1String("key"), t.key);
    o.insert(QLatin1String("name"), t.name);
    o.insert(QLatin1String("dark"), t.dark);
    o.insert(QLatin1String("font"), t.font);
    if (t.fonts.isEmpty())
        o.remove(QLatin1String("fonts"));
    else
        o.insert(QLatin1String("fonts"), QJsonArray::fromStringList(t.fonts));
    o.insert(QLatin1String("fontSize"), t.fontSize);
    const Colors &c = t.colors;
    QJsonObject colors = o.value(QLatin1String("colors")).toObject();
    colors.insert(QLatin1String("text"), c.text);
    colors.insert(QLatin1String("heading"), c.heading);
    colors.insert(QLatin1String("link"), c.link);
    colors.insert(QLatin1String("code"), c.code);
    colors.insert(QLatin1String("codeBg"), c.codeBg);
    colors.insert(QLatin1String("quote"), c.quote);
    colors.insert(QLatin1String("markupDim"), c.markupDim);
    colors.insert(QLatin1String("markupActive"), c.markupActive);
    o.insert(QLatin1String("colors"), colors);
    const CanvasColors &canvasColors = t.canvasColors;
    if (!canvasColors.light.isEmpty() || !canvasColors.dark.isEmpty()) {
        QJsonObject canvas = o.value(QLatin1String("canvasColors")).toObject();
        if (canvasColors.light.isEmpty())
            canvas.remove(QLatin1String("light"));
        else
            canvas.insert(QLatin1String("light"), QJsonArray::fromStringList(canvasColors.light));
        if (canvasColors.dark.isEmpty())
            canvas.remove(QLatin1String("dark"));
        else
            canvas.insert(QLatin1String("dark"), QJsonArray::fromStringList(canvasColors.dark));
        o.insert(QLatin1String("canvasColors"), canvas);
    }
    return o;
}

namespace {

QColor colorOr(const QString &text, const QColor &fallback)
{
    const QColor c = QColor::fromString(text);
    return c.isValid() ? c : fallback;
}

QList<QColor> canvasList(const QStringList &texts)
{
    if (texts.size() != 6)
        return {};
    QList<QColor> out;
    for (const QString &t : texts) {
        const QColor c = QColor::fromString(t);
        if (!c.isValid())
            return {};
        out.append(c);
    }
    return out;
}

} // namespace

MarkdownColors colorsFrom(const Theme &t, const MarkdownColors &d)
{
    const Colors &own = t.colors;
    MarkdownColors c;
    c.text = colorOr(own.text, d.text);
    c.heading = colorOr(own.heading, d.heading);
    c.link = colorOr(own.link, d.link);
    c.code = colorOr(own.code, d.code);
    c.codeBg = colorOr(own.codeBg, d.codeBg);
    c.quote = colorOr(own.quote, d.quote);
    c.markupDim = colorOr(own.markupDim, d.markupDim);
    c.markupActive = colorOr(own.markupActive, d.markupActive);
    c.canvasLight = canvasList(t.canvasColors.light);
    c.canvasDark = canvasList(t.canvasColors.dark);
    return c;
}

QString familyFor(const Theme &t)
{
    for (const QString &f : t.fonts) {
        if (fonts::ensureBundledFont(f) || QFontDatabase::hasFamily(f))
            return f;
    }
    if (!t.font.isEmpty())
        fonts::ensureBundledFont(t.font);
    return t.font;
}

QFont fontFor(const Theme &t, const QFont &base)
{
    QFont f = base;
    const QString family = familyFor(t);
    if (!family.isEmpty())
        f.setFamily(family);
    if (t.fontSize > 0)
        f.setPointSize(t.fontSize);
    return f;
}

} // namespace mdthemecatalog
