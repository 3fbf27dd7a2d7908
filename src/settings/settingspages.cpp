#include "settings/settingspages.h"

namespace settingspages {

namespace {

QStringList namesOf(const NameTable &table)
{
    QStringList names;
    for (const auto &row : table)
        names << row.first;
    return names;
}

} // namespace

const NameTable &pageTable()
{
    static const NameTable table = {
        {QStringLiteral("general"), QStringLiteral("geral")},
        {QStringLiteral("features"), QStringLiteral("recursos")},
        {QStringLiteral("theme"), QStringLiteral("tema")},
        {QStringLiteral("editor"), QStringLiteral("editor")},
        {QStringLiteral("markdown"), QStringLiteral("markdown")},
        {QStringLiteral("notes"), QStringLiteral("notas")},
        {QStringLiteral("tools"), QStringLiteral("ferramentas")},
        {QStringLiteral("terminal"), QStringLiteral("terminal")},
        {QStringLiteral("ai"), QStringLiteral("ia")},
        {QStringLiteral("versioning"), QStringLiteral("versionamento")},
        {QStringLiteral("database"), QStringLiteral("banco")},
    };
    return table;
}

const NameTable &wizardTable()
{
    static const NameTable table = {
        {QStringLiteral("ai"), QStringLiteral("ia")},
        {QStringLiteral("connect-ai"), QStringLiteral("conectar-ia")},
        {QStringLiteral("clone"), QStringLiteral("clonar")},
        {QStringLiteral("import"), QStringLiteral("importar")},
    };
    return table;
}

QStringList pageNames()
{
    return namesOf(pageTable());
}

QStringList wizardNames()
{
    return namesOf(wizardTable());
}

int indexOf(const QString &name)
{
    return int(pageNames().indexOf(name));
}

} // namespace settingspages
