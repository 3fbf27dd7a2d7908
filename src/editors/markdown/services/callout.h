#pragma once

#include <QColor>
#include <QString>

// Callout headers of notes ("> [!WARNING] Title") and the kinds that colour them.
namespace callout {

enum Kind : int {
    Note = 0,
    Tip = 1,
    Important = 2,
    Warning = 3,
    Caution = 4,
    Danger = 5,
};

struct Header
{
    bool matched = false;
    QString text;  // the whole header, from "[!" to the end of the title
    QString type;  // upper case
    QString title; // trimmed; empty when there is none
};

// Any word outside the kind table (note, info, todo, the empty word) is Note.
Kind kindOf(const QString &type);
// The text of a quote block after its quote marker.
Header parseHeader(const QString &text);
// The accent of a kind, for light or dark pages.
QColor accentColor(int kind, bool dark);

} // namespace callout
