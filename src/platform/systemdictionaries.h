#pragma once

#include <QStringList>

// Folders where the system keeps Hunspell dictionaries that every program may use.
namespace systemdictionaries {

// Existing folders, in the order they are searched; empty where the system has none.
QStringList folders();

} // namespace systemdictionaries
