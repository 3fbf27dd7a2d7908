#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

// The names under which app links ("orvelle://settings/<name>", "orvelle://wizard/<name>")
// address the settings dialog's pages and the set-up wizards. A page's place in the table is
// its index in the settings dialog; each name has a Portuguese alias that links may use.
namespace settingspages {

using NameTable = QList<QPair<QString, QString>>; // name, alias

const NameTable &pageTable();
const NameTable &wizardTable();

// The 11 page names in table order.
QStringList pageNames();
// The 4 wizard names in table order.
QStringList wizardNames();
// The settings dialog's index of the page name (exact match, aliases not accepted), or -1.
int indexOf(const QString &name);

} // namespace settingspages
