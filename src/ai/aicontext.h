#pragma once

#include <QJsonObject>
#include <QString>

namespace aicontext {

// The record a view hands to the AI about what it shows.
struct SurfaceContext
{
    QString kind;
    QString title;
    QString path;
    QString text;
    bool modified = false;
    // Editor context, filled when the view hosts an editor.
    bool hasEditor = false;
    bool editable = false;
    QString language;
    QString selection;
    int caretLine = -1;
    int caretColumn = -1;
    // Further facts of the view, one key each ("recording" for a note's audio file).
    QJsonObject facts;
};

} // namespace aicontext
