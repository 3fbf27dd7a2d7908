#pragma once

#include <QColor>
#include <QString>

// Callout headers of notes ("> [!WARNING] Title") and the kinds that colour them.
namespace callout {

struct Header
{
    bool ok = false;
    QString header;
    QString type;
    QString title;
};

// 1 tip, 2 important, 3 warning, 4 caution, 5 danger, 0 any other word.
int kindOf(const QString &type);
Header parseHeader(const QString &text);
// The accent of a kind, for light or dark pages.
QColor accentColor(int kind, bool dark);

} // namespace callout
