#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

// Application themes beyond the built-in modes: ":/catalog/themes.json" with the server's
// cached copy laid over it.
namespace themecatalog {

struct Theme
{
    QString key;
    QString name;
    // 0 for a light theme, 1 for a dark one.
    int styleGroup = 0;
    // Colour text by role name ("windowBg", "accent", ...), unchecked.
    QMap<QString, QString> colors;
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

} // namespace themecatalog
