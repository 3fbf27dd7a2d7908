#pragma once

#include <QByteArray>
#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <array>
#include <optional>

// Code editor colour themes: ":/catalog/code-themes.json", a remote copy and user presets.
namespace codethemes {

struct Theme
{
    QString key;
    QString name;
    bool dark = false;
    QString text;
    QString paper;
    QString comment;
    QString keyword;
    QString string;
    QString number;
    QString preprocessor;
    QString type;
};

struct Catalog
{
    int schema = 0;
    QString updatedAt;
    QList<Theme> themes;

    std::optional<Theme> find(const QString &key) const;
};

Catalog parse(const QByteArray &body);
Catalog load(const QByteArray &remoteBody);
QJsonObject themeToJson(const Theme &theme);

QColor colorOr(const QString &text, const QColor &fallback);
// Comment, keyword, string, number, preprocessor and type, each from the theme when it parses.
std::array<QColor, 6> syntaxColors(const Theme &theme, const std::array<QColor, 6> &defaults);

} // namespace codethemes
