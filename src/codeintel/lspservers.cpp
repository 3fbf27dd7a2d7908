#include "codeintel/lspservers.h"

#include <QMutex>
#include <QMutexLocker>

namespace lsp {

namespace {
QMutex g_mutex;
QList<LanguageServerEntry> g_servers;
bool g_set = false;
} // namespace

QList<LanguageServerEntry> defaultServers()
{
    auto s = [](const char *name, const char *suffix, const char *command) {
        return LanguageServerEntry{
            QLatin1String(name), QLatin1String(suffix), QLatin1String(command), true};
    };
    return {
        s("pyright", "py", "pyright-langserver --stdio"),
        s("typescript-language-server", "ts", "typescript-language-server --stdio"),
        s("typescript-language-server", "js", "typescript-language-server --stdio"),
        s("clangd", "c", "clangd"),
        s("clangd", "cpp", "clangd"),
        s("gopls", "go", "gopls"),
        s("rust-analyzer", "rs", "rust-analyzer"),
    };
}

void setServers(const QList<LanguageServerEntry> &list)
{
    const QList<LanguageServerEntry> value = list.isEmpty() ? defaultServers() : list;
    QMutexLocker lock(&g_mutex);
    g_servers = value;
    g_set = true;
}

QList<LanguageServerEntry> servers()
{
    QMutexLocker lock(&g_mutex);
    return g_set ? g_servers : defaultServers();
}

} // namespace lsp
