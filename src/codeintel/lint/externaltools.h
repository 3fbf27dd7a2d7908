#pragma once

#include "codeintel/lint/diagnostic.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The formatter and linter registries: for each file suffix, an external program that
// rewrites a text (formatter) or checks a saved file (linter), and the reading of what a
// linter prints.
namespace scriptrun {

// One entry of either registry; the field names are the keys of a "formatters" or
// "linters" entry of the configuration.
struct ExternalTool
{
    QString name;
    QString suffix;  // without the dot, matched ignoring case
    QString command; // template
    bool operator==(const ExternalTool &) const = default;
};

// A resolved tool command: the full path of the program and its arguments.
struct ToolCommand
{
    QString program; // empty: the tool cannot run
    QStringList arguments;
    bool operator==(const ToolCommand &) const = default;
};

QList<ExternalTool> defaultFormatters();
void setFormatters(const QList<ExternalTool> &list); // empty restores the built-in list
std::optional<ExternalTool> formatterFor(const QString &suffix);
bool hasFormatter(const QString &suffix);
QString formatterNameFor(const QString &suffix);
// The formatter of the path's suffix with its template filled for the path.
ToolCommand formatterCommandFor(const QString &path);

QList<ExternalTool> defaultLinters();
void setLinters(const QList<ExternalTool> &list);
std::optional<ExternalTool> linterFor(const QString &suffix);
bool hasLinter(const QString &suffix);
QString linterNameFor(const QString &suffix);
ToolCommand linterCommandFor(const QString &path);

// The findings of a tool's whole output, one per line of the form
// file:line[:column]: text, in the order of the lines.
QList<lint::Diagnostic> parseDiagnostics(const QString &output);
// 0 for "error" and "fatal", 2 for "note", "info" and "hint", 1 otherwise.
int severityFromWord(const QString &word);

} // namespace scriptrun
