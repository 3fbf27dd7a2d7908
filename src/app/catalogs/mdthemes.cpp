#include "app/catalogs/mdthemes.h"

#include "app/catalogs/themecatalogmerge.h"

#include "app/config/fonts.h"

#include <QFile>
#include <QFontDatabase>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace mdthemes {

std::optional<Theme> Catalog::find(const QString &key) const
{
    return themecatalogmerge::find<Theme>(themes, key);
}

QStringList parseCanvasColors(const QJsonValue &value)
{
    static const QRegularExpression re(QStringLiteral("^#[0-9A-Fa-f]{6}$"));
    if (!value.isArray())
        return {};
    const QJsonArray arr = value.toArray();
    if (arr.size() != 6)
        return {};
    QStringList out;
    for (const QJsonValue &v : arr) {
        if (!v.isString())
            return {};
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
    t.json = o;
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
    t.fontSize = o.value(QLatin1String("fontSize")).toInt(0);
    const QJsonObject c = o.value(QLatin1String("colors")).toObject();
    auto s = [&c](const char *k) {
        return c.value(QLatin1String(k)).toString();
    };
    t.text = s("text");
    t.heading = s("heading");
    t.link = s("link");
    t.code = s("code");
    t.codeBg = s("codeBg");
    t.quote = s("quote");
    t.markupDim = s("markupDim");
    t.markupActive = s("markupActive");
    const QJsonObject canvas = o.value(QLatin1String("canvasColors")).toObject();
    t.canvasLight = parseCanvasColors(canvas.value(QLatin1String("light")));
    t.canvasDark = parseCanvasColors(canvas.value(QLatin1String("dark")));
    return t;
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
        const Theme t = themeFromJson(v.toObject());
        if (!t.key.isEmpty())
            cat.themes.append(t);
    }
    return cat;
}

Catalog load(const QByteArray &remoteBody)
{
    return themecatalogmerge::load<Catalog>(
        QStringLiteral(":/catalog/markdown-themes.json"), remoteBody, parse);
}

QJsonObject themeToJson(const Theme &t)
{
    QJsonObject o = t.json;
    o.insert(QLatin1String("key"), t.key);
    o.insert(QLatin1String("name"), t.name);
    o.insert(QLatin1String("dark"), t.dark);
    o.insert(QLatin1String("font"), t.font);
    if (t.fonts.isEmpty())
        o.remove(QLatin1String("fonts"));
    else
        o.insert(QLatin1String("fonts"), QJsonArray::fromStringList(t.fonts));
    o.insert(QLatin1String("fontSize"), t.fontSize);
    QJsonObject colors = o.value(QLatin1String("colors")).toObject();
    colors.insert(QLatin1String("text"), t.text);
    colors.insert(QLatin1String("heading"), t.heading);
    colors.insert(QLatin1String("link"), t.link);
    colors.insert(QLatin1String("code"), t.code);
    colors.insert(QLatin1String("codeBg"), t.codeBg);
    colors.insert(QLatin1String("quote"), t.quote);
    colors.insert(QLatin1String("markupDim"), t.markupDim);
    colors.insert(QLatin1String("markupActive"), t.markupActive);
    o.insert(QLatin1String("colors"), colors);
    if (!t.canvasLight.isEmpty() || !t.canvasDark.isEmpty()) {
        QJsonObject canvas = o.value(QLatin1String("canvasColors")).toObject();
        if (t.canvasLight.isEmpty())
            canvas.remove(QLatin1String("light"));
        else
            canvas.insert(QLatin1String("light"), QJsonArray::fromStringList(t.canvasLight));
        if (t.canvasDark.isEmpty())
            canvas.remove(QLatin1String("dark"));
        else
            canvas.insert(QLatin1String("dark"), QJsonArray::fromStringList(t.canvasDark));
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
    MarkdownColors c;
    c.text = colorOr(t.text, d.text);
    c.heading = colorOr(t.heading, d.heading);
    c.link = colorOr(t.link, d.link);
    c.code = colorOr(t.code, d.code);
    c.codeBg = colorOr(t.codeBg, d.codeBg);
    c.quote = colorOr(t.quote, d.quote);
    c.markupDim = colorOr(t.markupDim, d.markupDim);
    c.markupActive = colorOr(t.markupActive, d.markupActive);
    c.canvasLight = canvasList(t.canvasLight);
    c.canvasDark = canvasList(t.canvasDark);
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

} // namespace mdthemes
