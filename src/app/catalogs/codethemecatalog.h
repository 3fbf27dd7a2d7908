#pragma once

#include <QByteArray>
#include <QColor>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <array>

// Colour themes of the code editor: ":/catalog/code-themes.json" with the server's cached copy
// laid over it; the user's presets are documents of the same form.
namespace codethemecatalog {

struct Colors
{
    QString text;
    QString paper;
    QString comment;
    QString keyword;
    QString string;
    QString number;
    QString preprocessor;
    QString type;
};

struct Theme
{
    QString key;
    QString name;
    bool dark = false;
    Colors colors;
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
QJsonObject themeToJson(const Theme &theme);

QColor colorOr(const QString &text, const QColor &fallback);
// Comment, keyword, string, number, preprocessor and type, each from the theme when it parses.
std::array<QColor, 6> syntaxColors(const Theme &theme, const std::array<QColor, 6> &defaults);

} // namespace codethemecatalog
