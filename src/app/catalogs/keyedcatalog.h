#pragma once

#include "app/catalogs/catalogjson.h"

#include <QByteArray>
#include <QString>

#include <algorithm>

// What the dictionary and theme catalogues share: a list of rows with a key, a built-in copy
// among the resources and a fetched copy merged over it by key.
namespace keyedcatalog {

// The override's rows replace the first row with the same key (as the list grows) or are
// appended; the override's schema and date are taken when it has rows.
template<typename Catalog, typename Rows, typename Key>
Catalog merge(const Catalog &builtIn, const Catalog &override, Rows rows, Key key)
{
    Catalog out = builtIn;
    if ((override.*rows).isEmpty())
        return out;
    out.schema = override.schema;
    out.updatedAt = override.updatedAt;
    auto &list = out.*rows;
    for (const auto &row : override.*rows) {
        auto it = std::find_if(
            list.begin(), list.end(), [&](const auto &own) { return own.*key == row.*key; });
        if (it != list.end())
            *it = row;
        else
            list.append(row);
    }
    return out;
}

template<typename Catalog, typename Parse, typename Merge, typename Rows>
Catalog load(const QString &resource,
             const QByteArray &overrideDocument,
             Parse parse,
             Merge merge,
             Rows rows)
{
    const Catalog builtIn = parse(catalogjson::readResource(resource));
    if (overrideDocument.isEmpty())
        return builtIn;
    const Catalog override = parse(overrideDocument);
    if ((override.*rows).isEmpty())
        return builtIn;
    return merge(builtIn, override);
}

template<typename Row, typename List, typename Key>
const Row *find(const List &rows, Key key, const QString &wanted)
{
    for (const Row &r : rows) {
        if (r.*key == wanted)
            return &r;
    }
    return nullptr;
}

} // namespace keyedcatalog
