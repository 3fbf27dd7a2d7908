#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// Application themes beyond the built-in modes: ":/catalog/themes.json" plus a remote copy.
namespace themecatalog {

struct Theme
{
    QString key;
    QString name;
    // 1 marks a dark theme.
    int styleGroup = 0;
    QHash<QString, QString> colors;
};

struct Catalog
{
    int schema = 0;
    QString updatedAt;
    QList<Theme> themes;

    std::optional<Theme> find(const QString &key) const;
};

Catalog parse(const QByteArray &body);
// The built-in catalogue, with the themes of a non-empty remote body replacing or extending it.
Catalog load(const QByteArray &remoteBody);

} // namespace themecatalog
