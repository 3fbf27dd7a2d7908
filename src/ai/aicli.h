#pragma once

#include <QString>
#include <QStringList>

// Command lines of command-line AI agents and of the catalogue's programs.
namespace aicli {

// The words of a command line: a double quote switches quoting on or off and is dropped, a
// blank outside quotes ends a word; there is no escape character and no shell.
QStringList splitCommandLine(const QString &commandLine);

} // namespace aicli
