#pragma once

#include "app/catalogs/toolcatalog.h"

// Questions asked of a tool catalogue that the caller already loaded.
namespace toolcatalog {

// What is known about installing a program named by its command.
struct InstallInfo
{
    QString name;
    QString homepage;
    QString installHint;
    toolinstall::Recipe install;
    // False leaves every other field empty.
    bool found = false;
};

// The rows of a section offered on `platform` (rows without platforms are offered everywhere),
// in catalogue order.
QList<AiCli> aiClisFor(const Catalog &catalog, const QString &platform);
QList<Terminal> terminalsFor(const Catalog &catalog, const QString &platform);
QList<SuffixTool> interpretersFor(const Catalog &catalog, const QString &platform);
QList<SuffixTool> formattersFor(const Catalog &catalog, const QString &platform);
QList<SuffixTool> lintersFor(const Catalog &catalog, const QString &platform);
QList<SuffixTool> languageServersFor(const Catalog &catalog, const QString &platform);

// The first supporting program with exactly this id, or an empty row.
ExternalTool findExternalTool(const Catalog &catalog, const QString &id);

// The first row whose program is `program` (ignoring case): supporting programs and agents by
// their exe, the others by the first word of their command.
InstallInfo installInfoFor(const Catalog &catalog, const QString &program);

} // namespace toolcatalog
