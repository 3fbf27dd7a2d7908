#pragma once

#include <QString>
#include <QStringList>

// Records of the user's code tools, kept in the configuration and handed to the runner,
// formatter, linter and language-server modules.

struct RunnerEntry
{
    QString name;
    QString suffix;
    QString command;
    QString workdir;
    QString env;
    bool operator==(const RunnerEntry &) const = default;
};

struct ToolCommandEntry
{
    QString name;
    QString suffix;
    QString command;
    bool operator==(const ToolCommandEntry &) const = default;
};

struct LanguageServerEntry
{
    QString name;
    QString suffix;
    QString command;
    bool enabled = true;
    bool operator==(const LanguageServerEntry &) const = default;
};
