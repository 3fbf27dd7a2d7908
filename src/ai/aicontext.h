#pragma once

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
};

} // namespace aicontext
