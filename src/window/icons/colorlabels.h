#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The program's six named label colours. Settings and files store the names ("red", ...);
// the hex codes are what is painted; colour menus list them in palette order.
namespace colorlabels {

// (name, hex) pairs in palette order; a fresh list on each call.
QList<QPair<QString, QString>> palette();
// The translated display name of a palette name; any other text comes back unchanged.
QString displayName(const QString &name);
// The hex code of a palette name, or an empty text.
QString hexFor(const QString &name);

} // namespace colorlabels
