#pragma once

#include "app/themes/markdowncolors.h"

#include <QByteArray>
#include <QFont>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Markdown colour and font themes: ":/catalog/markdown-themes.json", a remote copy and presets.
namespace mdthemes {

struct Theme
{
    QString key;
    QString name;
    bool dark = false;
    QString font;
    QStringList fonts;
    int fontSize = 0;
    QString text;
    QString heading;
    QString link;
    QString code;
    QString codeBg;
    QString quote;
    QString markupDim;
    QString markupActive;
    QStringList canvasLight;
    QStringList canvasDark;
    // The element as read, so members this version does not know survive a save.
    QJsonObject json;
};

struct Catalog
{
    int schema = 0;
    QString updatedAt;
    QList<Theme> themes;

    std::optional<Theme> find(const QString &key) const;
};

Catalog parse(const QByteArray &body);
Theme themeFromJson(const QJsonObject &object);
Catalog load(const QByteArray &remoteBody);
QJsonObject themeToJson(const Theme &theme);
// Six lower-case "#rrggbb" texts, or empty when the value is not exactly that.
QStringList parseCanvasColors(const QJsonValue &value);

MarkdownColors colorsFrom(const Theme &theme, const MarkdownColors &defaults);
QString familyFor(const Theme &theme);
QFont fontFor(const Theme &theme, const QFont &base);

} // namespace mdthemes
