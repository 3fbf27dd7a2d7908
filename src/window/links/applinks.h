#pragma once

#include "settings/settingspages.h"

#include <QString>
#include <QStringList>

// Links of the program's own scheme "orvelle:" that open a screen: a settings page, a help
// section, a wizard, a file of the workspace or a new file of a type.
namespace applinks {

enum class Action {
    None = 0,
    Settings = 1,
    Help = 2,
    Wizard = 3,
    Open = 4,
    New = 5,
};

enum class Error {
    Ok = 0,
    NotAppLink = 1,
    UnknownTarget = 2,
    UnknownSettingsPage = 3,
    BadHelpTopic = 4,
    UnknownWizard = 5,
    BadFilePath = 6,
    UnknownType = 7,
};

struct Link
{
    Action action = Action::None;
    Error error = Error::Ok;
    QString argument; // page, topic, wizard, relative file or file type
};

bool isAppLink(const QString &text);
Link parse(const QString &text);
// The name of the table whose name or Portuguese alias the text is, ignoring case and blanks.
QString canonicalName(const settingspages::NameTable &table, const QString &text);

QStringList newTypes();

// Teaches the grammar to AI models (English).
QString promptText();

} // namespace applinks
