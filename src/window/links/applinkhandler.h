#pragma once

#include "app/config/features.h"
#include "window/links/applinks.h"
#include "window/seams/windowcommand.h"

#include <QList>
#include <QString>

#include <optional>

class MainWindow;

// What a window does with a link of the program's own scheme: a settings page, a help
// section, a wizard, a file of its folder or a new document. Every answer is a text for the
// user, empty when the link was carried out.
namespace applinkhandler {

// A document type that "orvelle://new?type=" may create.
struct CreatableType
{
    QString type;
    std::optional<Feature> feature; // the group that must be on, when any
    WindowCommand command;          // the same operation as the menu entry
};

// The types in the order links name them; built once.
const QList<CreatableType> &creatableTypes();

// Carries out a parsed link.
QString handle(MainWindow *window, const applinks::Link &link);

// Parses the link text and carries it out; a link that does not parse says why.
QString follow(MainWindow *window, const QString &text);

} // namespace applinkhandler
