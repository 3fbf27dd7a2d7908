#pragma once

#include <QString>
#include <QStringList>

// Command lines of terminal programs, given as one text.
namespace cmdline {

// The program part: the text inside a leading pair of double quotes (to the end when the
// closing quote is missing), else the text before the first space.
QString programOf(const QString &commandLine);

// The command line as program and arguments for starting it: split as a POSIX shell splits
// words, without running a shell. Empty when the line holds no program.
QStringList splitCommand(const QString &commandLine);

} // namespace cmdline
