#pragma once

#include "app/text/shellquote.h"
#include "codeintel/commandtemplate.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Script runners: for each file suffix, the interpreter that runs a script file and how.
namespace scriptrun {

// One runner; the field names are the keys of an "interpreters" entry of the configuration.
struct Runner
{
    QString name;
    QString suffix;  // without the dot, matched ignoring case
    QString command; // template, see fillPlaceholders
    QString workdir; // template of the working folder; empty for none
    QString env;     // lines of name=value templates
    bool operator==(const Runner &) const = default;
};

// A command ready to start: the program with one argument per word, never a shell line.
struct RunCommand
{
    QString program; // empty: nothing can run
    QStringList arguments;
    QString workingDirectory; // native separators; empty: the caller's default
    QStringList environment;  // name=value entries added to the program's environment
    bool operator==(const RunCommand &) const = default;
};

QList<Runner> defaultRunners();
// Replaces the registry; an empty list restores the built-in runners.
void setRunners(const QList<Runner> &list);

// The first runner whose suffix equals the given one, ignoring case.
std::optional<Runner> runnerFor(const QString &suffix);
bool hasRunner(const QString &suffix);

// The command that runs the file through the runner of its suffix; empty when there is no
// runner or its program is not installed.
RunCommand commandForFile(const QString &path);

// The command as one line to type into a shell of the given syntax, each word quoted for
// it; empty when nothing can run. Working folder and environment are not part of it.
QString commandLineForFile(const QString &path,
                           shellquote::Syntax syntax = shellquote::platformSyntax());
QString quoteArgument(const QString &text,
                      shellquote::Syntax syntax = shellquote::platformSyntax());

// The first word of the suffix's runner template as written, for naming a missing program;
// empty when there is no runner or the word is a placeholder.
QString runnerProgramFor(const QString &suffix);

// A path as sqlite3 reads the argument of a dot command: in double quotes, with its
// backslashes, double quotes and control characters escaped.
QString sqliteDotArgument(const QString &path);

} // namespace scriptrun
