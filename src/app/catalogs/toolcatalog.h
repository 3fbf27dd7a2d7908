#pragma once

#include "app/catalogs/catalogsignature.h"
#include "app/catalogs/toolinstallrecipe.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

// The outside programs of the tool catalogue (":/catalog/tools.json"): command-line AI agents,
// terminals, interpreters, formatters, linters and language servers by file suffix, and the
// supporting programs that features run. The server's cached copy is laid over the built-in
// one at every load.
namespace toolcatalog {

struct AiCli
{
    QString id;
    QString label;
    QString exe;
    QString command;
    // Runs one request with the prompt on standard input; empty when the agent has no such mode.
    QString oneShot;
    bool stripAnsi = true;
    QString resumeCommand;
    QString description;
    QString homepage;
    QString installHint;
    toolinstall::Recipe install;
    QStringList platforms;
};

struct Terminal
{
    QString label;
    QString command;
    QString description;
    QString homepage;
    QString installHint;
    toolinstall::Recipe install;
    QStringList platforms;
};

// An interpreter, formatter, linter or language server of one file suffix. Its command may
// hold "{arquivo}", "{pasta}" and "{nome}", filled per argument by the code that runs it.
struct SuffixTool
{
    QString name;
    // Without the dot, lowercased.
    QString suffix;
    QString command;
    QString description;
    QString homepage;
    QString installHint;
    toolinstall::Recipe install;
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
    toolinstall::Recipe install;
    // Full paths where the program is usually installed, with environment variables written
    // between percent signs.
    QStringList fallbackPaths;
    QStringList platforms;
};

struct Catalog
{
    int schema = 0;
    QString updatedAt;
    QList<AiCli> aiClis;
    QList<Terminal> terminals;
    QList<SuffixTool> interpreters;
    QList<SuffixTool> formatters;
    QList<SuffixTool> linters;
    QList<ExternalTool> externalTools;
    QList<SuffixTool> languageServers;

    // No row in any of the seven lists.
    bool isEmpty() const;
};

// The key of this system in the "platforms" lists of rows.
QString platformKey();
// The keys tried in order where the document gives values per platform: on Linux the
// distribution's own keys first, then "linux".
QStringList platformKeys();
// Non-empty string elements, lowercased.
QStringList lowercaseList(const QJsonValue &value);

Catalog parseTools(const QByteArray &document, const QString &language);
Catalog loadBundledTools(const QString &language);
// The built-in catalogue with the override (the cached server copy) laid over it. Without a
// valid `signature`, the override changes descriptive data only.
Catalog loadTools(const QByteArray &overrideDocument,
                  const QString &language,
                  const QByteArray &signature = QByteArray());
Catalog mergeTools(const Catalog &embedded,
                   const Catalog &override,
                   catalogsignature::Trust trust = catalogsignature::Trust::DataOnly);

} // namespace toolcatalog
