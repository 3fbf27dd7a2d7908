#pragma once

#include "app/themes/markdowncolors.h"

#include <QByteArray>
#include <QFont>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

// Font and colour themes of the Markdown editors: ":/catalog/markdown-themes.json" with the
// server's cached copy laid over it; the user's presets are documents of the same form.
namespace mdthemecatalog {

struct Colors
{
    QString text;
    QString heading;
    QString link;
    QString code;
    QString codeBg;
    QString quote;
    QString markupDim;
    QString markupActive;
};

// Six lower-case "#rrggbb" texts each, or empty.
struct CanvasColors
{
    QStringList light;
    QStringList dark;
};

struct Theme
{
    QString key;
    QString name;
    bool dark = false;
    QString font;
    QStringList fonts;
    int fontSize = 0;
    Colors colors;
    CanvasColors canvasColors;
    // The theme object as read, so members this version does not know survive a save.
    QJsonObject source;
};

struct Catalog
{
    int schema = 0;
    QString updatedAt;
    QList<Theme> themes;

    const Theme *find(const QString &key) const;
};

Catalog load(const QByteArray &overrideDocument);
Catalog parse(const QByteArray &document);
Catalog merge(const Catalog &builtIn, const Catalog &override);
// Six "#rrggbb" colours (blanks around them allowed), lowercased; anything else gives empty.
QStringList readCanvasColors(const QJsonValue &value);

Theme themeFromJson(const QJsonObject &object);
QJsonObject themeToJson(const Theme &theme);
MarkdownColors colorsFrom(const Theme &theme, const MarkdownColors &defaults);
QString familyFor(const Theme &theme);
QFont fontFor(const Theme &theme, const QFont &base);

} // namespace mdthemecatalog
