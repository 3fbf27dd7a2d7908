#pragma once

#include <QList>
#include <QString>

// One configured language server.
struct LanguageServerEntry
{
    QString name;
    QString suffix;
    QString command;
    bool enabled = true;
    bool operator==(const LanguageServerEntry &) const = default;
};

// Built-in and current language-server list.
namespace lsp {

QList<LanguageServerEntry> defaultServers();
void setServers(const QList<LanguageServerEntry> &list);
QList<LanguageServerEntry> servers();

} // namespace lsp
