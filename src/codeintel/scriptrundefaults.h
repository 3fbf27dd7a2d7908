#pragma once

#include "codeintel/codetoolentries.h"

#include <QList>

// Built-in and current runner, formatter and linter lists of the script runner.
namespace scriptrun {

QList<RunnerEntry> defaultRunners();
QList<ToolCommandEntry> defaultFormatters();
QList<ToolCommandEntry> defaultLinters();

// Each replaces the process-wide current list, or restores the built-in one when empty.
void setRunners(const QList<RunnerEntry> &list);
void setFormatters(const QList<ToolCommandEntry> &list);
void setLinters(const QList<ToolCommandEntry> &list);

QList<RunnerEntry> runners();
QList<ToolCommandEntry> formatters();
QList<ToolCommandEntry> linters();

} // namespace scriptrun
