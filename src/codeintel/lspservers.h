#pragma once

#include "codeintel/codetoolentries.h"

#include <QList>

// Built-in and current language-server list.
namespace lsp {

QList<LanguageServerEntry> defaultServers();
void setServers(const QList<LanguageServerEntry> &list);
QList<LanguageServerEntry> servers();

} // namespace lsp
