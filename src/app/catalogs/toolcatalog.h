#pragma once

#include <QByteArray>
#include <QHash>
#include <QJsonArray>
#include <QJsonValue>
#include <QList>
#include <QSet>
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
// The built-in catalogue with the rows of an override body (the cached server copy) put in
// place of the rows with the same key, or appended.
Catalog loadTools(const QByteArray &overrideBody, const QString &language);
Catalog mergeTools(const Catalog &embedded, const Catalog &override);
// Whether a body holds a row in one of the seven tool lists.
bool hasToolRows(const Catalog &catalog);
// The platform key of catalogue entries on this system.
QString platformKey();
QList<AiCli> aiClisFor(const Catalog &catalog, const QString &platform);
QList<Terminal> terminalsFor(const Catalog &catalog, const QString &platform);

// The executable paths the user chose, by tool id.
void setUserPaths(const QHash<QString, QString> &paths);
QHash<QString, QString> userPaths();

// Executable resolution. Every function may be called from any thread.
// The path of the program the catalogue knows by `id`: the user's path, then the entry's
// likely install locations, then the entry's program name on the search path.
QString resolveExecutable(const QString &id);
QString userPath(const QString &id);
// Installs the external programs of `catalog` in the resolver.
void setCurrent(const Catalog &catalog);
// The resolver's entry for `id`, or an empty entry; callers outside hold no lock.
ExternalTool findExternalTool(const QString &id);
QString expandEnvVars(const QString &pathTemplate);
bool isUsablePath(const QString &path);
QString firstExistingPath(const QStringList &templates);

// A downloaded catalogue is not signed, so where it points a program (exe and install
// locations) differently from the built-in catalogue, the resolver follows it only once the
// user has confirmed that location; until then it keeps to the built-in entry.
QString locationFingerprint(const ExternalTool &tool);
void setConfirmedLocations(const QSet<QString> &fingerprints);
// The installed entries whose locations differ from the built-in ones and are unconfirmed.
QList<ExternalTool> unconfirmedTools();

} // namespace toolcatalog
