#pragma once

#include "app/store/store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QString>

// The user's own presets of a theme catalogue (code or Markdown colours), kept in the
// settings database as a catalogue document of their own.
namespace themepresets {

template<typename Theme, typename Parse>
QList<Theme> read(const QString &storeKey, Parse parse)
{
    return parse(Store::instance().value(storeKey).toString().toUtf8()).themes;
}

// Adds the preset, or replaces the one of the same name (ignoring case).
template<typename Theme, typename Parse, typename ToJson>
void save(const QString &storeKey, const Theme &theme, Parse parse, ToJson toJson)
{
    Theme t = theme;
    if (t.key.isEmpty())
        t.key = QStringLiteral("user:") + t.name;
    QList<Theme> presets = read<Theme>(storeKey, parse);
    bool replaced = false;
    for (Theme &p : presets) {
        if (p.name.compare(t.name, Qt::CaseInsensitive) == 0) {
            p = t;
            replaced = true;
            break;
        }
    }
    if (!replaced)
        presets.append(t);
    QJsonArray themes;
    for (const Theme &p : std::as_const(presets))
        themes.append(toJson(p));
    const QJsonObject doc{{QStringLiteral("schema"), 1}, {QStringLiteral("themes"), themes}};
    Store::instance().setValue(
        storeKey, QString::fromUtf8(QJsonDocument(doc).toJson(QJsonDocument::Compact)));
}

} // namespace themepresets
