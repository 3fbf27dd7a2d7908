#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <algorithm>
#include <optional>

// What the three colour catalogues (application, code and Markdown themes) share: the
// built-in copy among the resources is read first, and a fetched copy replaces or extends
// its themes by key.
namespace themecatalogmerge {

template<typename Catalog, typename Parse>
Catalog load(const QString &resource, const QByteArray &remoteBody, Parse parse)
{
    QByteArray builtIn;
    QFile f(resource);
    if (f.open(QIODevice::ReadOnly))
        builtIn = f.readAll();
    Catalog cat = parse(builtIn);
    if (remoteBody.isEmpty())
        return cat;
    const Catalog remote = parse(remoteBody);
    if (remote.themes.isEmpty())
        return cat;
    cat.schema = remote.schema;
    cat.updatedAt = remote.updatedAt;
    for (const auto &t : remote.themes) {
        auto it = std::find_if(cat.themes.begin(), cat.themes.end(), [&t](const auto &own) {
            return own.key == t.key;
        });
        if (it != cat.themes.end())
            *it = t;
        else
            cat.themes.append(t);
    }
    return cat;
}

template<typename Theme, typename List>
std::optional<Theme> find(const List &themes, const QString &key)
{
    for (const Theme &t : themes) {
        if (t.key == key)
            return t;
    }
    return std::nullopt;
}

} // namespace themecatalogmerge
