#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

// The tool catalogue (":/catalog/tools.json"): AI command-line tools, terminals, code tools
// and external programs, and the user's own paths of those programs.
namespace toolcatalog {

struct AiCli
{
    QString id;
    QString label;
    QString exe;
    QString command;
    QString oneShot;
    bool stripAnsi = true;
    QString resumeCommand;
    QString description;
    QString homepage;
    QString installHint;
    QJsonValue install;
    QStringList platforms;
};

struct Terminal
{
    QString label;
    QString command;
    QString description;
    QString homepage;
    QString installHint;
    QStringList platforms;
};

// Interpreters, formatters, linters and language servers.
struct CodeTool
{
    QString name;
    QString suffix;
    QString command;
    QString description;
    QString homepage;
    QString installHint;
    QJsonValue install;
    QStringList platforms;
};

struct ExternalTool
{
    QString id;
    QString name;
    QString exe;
    QString description;
    QString homepage;
    QString installHint;
    QJsonValue install;
    QStringList fallbackPaths;
    QStringList platforms;
};

struct Catalog
{
    int schema = 0;
    QString updatedAt;
    QList<AiCli> aiClis;
    QList<Terminal> terminals;
    QList<CodeTool> interpreters;
    QList<CodeTool> formatters;
    QList<CodeTool> linters;
    QList<CodeTool> languageServers;
    QList<ExternalTool> externalTools;
    // Sections read by their own subsystems, kept as they stand.
    QJsonArray databases;
    QJsonArray searchProviders;
    QJsonArray aiProviders;
    QJsonArray localModels;
    QJsonArray localRuntimes;
};

Catalog parseTools(const QByteArray &body, const QString &language);
Catalog readBuiltIn(const QString &language);
// The platform key of catalogue entries on this system.
QString platformKey();
QList<AiCli> aiClisFor(const Catalog &catalog, const QString &platform);
QList<Terminal> terminalsFor(const Catalog &catalog, const QString &platform);

// The executable paths the user chose, by tool id.
void setUserPaths(const QHash<QString, QString> &paths);
QHash<QString, QString> userPaths();

} // namespace toolcatalog
