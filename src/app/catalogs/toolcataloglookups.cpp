#include "app/catalogs/toolcataloglookups.h"

namespace toolcatalog {

namespace {

template<class Row>
QList<Row> offeredOn(const QList<Row> &rows, const QString &platform)
{
    QList<Row> out;
    for (const Row &r : rows) {
        if (r.platforms.isEmpty() || r.platforms.contains(platform))
            out.append(r);
    }
    return out;
}

QString firstWord(const QString &command)
{
    const QString trimmed = command.trimmed();
    const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
    return space < 0 ? trimmed : trimmed.left(space);
}

bool same(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

template<class Row>
InstallInfo infoOf(const Row &row, const QString &name)
{
    return InstallInfo{name, row.homepage, row.installHint, row.install, true};
}

} // namespace

QList<AiCli> aiClisFor(const Catalog &catalog, const QString &platform)
{
    return offeredOn(catalog.aiClis, platform);
}

QList<Terminal> terminalsFor(const Catalog &catalog, const QString &platform)
{
    return offeredOn(catalog.terminals, platform);
}

QList<SuffixTool> interpretersFor(const Catalog &catalog, const QString &platform)
{
    return offeredOn(catalog.interpreters, platform);
}

QList<SuffixTool> formattersFor(const Catalog &catalog, const QString &platform)
{
    return offeredOn(catalog.formatters, platform);
}

QList<SuffixTool> lintersFor(const Catalog &catalog, const QString &platform)
{
    return offeredOn(catalog.linters, platform);
}

QList<SuffixTool> languageServersFor(const Catalog &catalog, const QString &platform)
{
    return offeredOn(catalog.languageServers, platform);
}

ExternalTool findExternalTool(const Catalog &catalog, const QString &id)
{
    for (const ExternalTool &t : catalog.externalTools) {
        if (t.id == id)
            return t;
    }
    return ExternalTool();
}

InstallInfo installInfoFor(const Catalog &catalog, const QString &program)
{
    const QString name = program.trimmed();
    if (name.isEmpty())
        return InstallInfo();
    for (const ExternalTool &t : catalog.externalTools) {
        if (same(t.exe, name))
            return infoOf(t, t.name);
    }
    for (const AiCli &a : catalog.aiClis) {
        if (same(a.exe, name))
            return infoOf(a, a.label);
    }
    for (const Terminal &t : catalog.terminals) {
        if (same(firstWord(t.command), name))
            return infoOf(t, t.label);
    }
    for (const QList<SuffixTool> *list :
         {&catalog.interpreters, &catalog.formatters, &catalog.linters, &catalog.languageServers}) {
        for (const SuffixTool &t : *list) {
            if (same(firstWord(t.command), name))
                return infoOf(t, t.name);
        }
    }
    return InstallInfo();
}

} // namespace toolcatalog
