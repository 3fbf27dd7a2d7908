#pragma once

#include <QList>
#include <QPair>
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

using NameTable = QList<QPair<QString, QString>>; // canonical name, alias

bool isAppLink(const QString &text);
Link parse(const QString &text);
QString canonicalName(const NameTable &table, const QString &text);

const NameTable &settingsPageTable();
const NameTable &wizardTable();
QStringList settingsPages();
QStringList wizards();
QStringList newTypes();
int settingsPageIndex(const QString &page);

// Teaches the grammar to AI models (English).
QString promptText();

} // namespace applinks
