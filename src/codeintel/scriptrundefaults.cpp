#include "codeintel/scriptrundefaults.h"

#include <QMutex>
#include <QMutexLocker>

namespace scriptrun {

namespace {

QMutex g_mutex;
QList<RunnerEntry> g_runners;
QList<ToolCommandEntry> g_formatters;
QList<ToolCommandEntry> g_linters;
bool g_runnersSet = false;
bool g_formattersSet = false;
bool g_lintersSet = false;

} // namespace

QList<RunnerEntry> defaultRunners()
{
    auto r = [](const char *name, const char *suffix, const char *command) {
        return RunnerEntry{QString::fromUtf8(name),
                           QLatin1String(suffix),
                           QString::fromUtf8(command),
                           QString(),
                           QString()};
    };
    return {
        r("Python", "py", "python3 -u \"{arquivo}\""),
        r("Node.js", "js", "node \"{arquivo}\""),
        r("Node.js (ESM)", "mjs", "node \"{arquivo}\""),
        r("TypeScript", "ts", "npx --yes tsx \"{arquivo}\""),
        r("Bash", "sh", "bash \"{arquivo}\""),
        r("Ruby", "rb", "ruby \"{arquivo}\""),
        r("Perl", "pl", "perl \"{arquivo}\""),
        r("PHP", "php", "php \"{arquivo}\""),
        r("Lua", "lua", "lua \"{arquivo}\""),
        r("Go", "go", "go run \"{arquivo}\""),
        r("R", "r", "Rscript \"{arquivo}\""),
        r("PowerShell", "ps1", "pwsh -NoProfile -File \"{arquivo}\""),
    };
}

QList<ToolCommandEntry> defaultFormatters()
{
    auto f = [](const char *name, const char *suffix, const char *command) {
        return ToolCommandEntry{QLatin1String(name), QLatin1String(suffix), QLatin1String(command)};
    };
    return {
        f("black", "py", "black -q \"{arquivo}\""),
        f("prettier", "js", "npx --yes prettier --write \"{arquivo}\""),
        f("prettier", "ts", "npx --yes prettier --write \"{arquivo}\""),
        f("prettier", "json", "npx --yes prettier --write \"{arquivo}\""),
        f("prettier", "css", "npx --yes prettier --write \"{arquivo}\""),
        f("prettier", "html", "npx --yes prettier --write \"{arquivo}\""),
        f("gofmt", "go", "gofmt -w \"{arquivo}\""),
        f("rustfmt", "rs", "rustfmt \"{arquivo}\""),
        f("clang-format", "c", "clang-format -i \"{arquivo}\""),
        f("clang-format", "cpp", "clang-format -i \"{arquivo}\""),
        f("clang-format", "h", "clang-format -i \"{arquivo}\""),
    };
}

QList<ToolCommandEntry> defaultLinters()
{
    auto f = [](const char *name, const char *suffix, const char *command) {
        return ToolCommandEntry{QLatin1String(name), QLatin1String(suffix), QLatin1String(command)};
    };
    return {
        f("ruff", "py", "ruff check \"{arquivo}\""),
        f("eslint", "js", "npx --yes eslint \"{arquivo}\""),
        f("eslint", "ts", "npx --yes eslint \"{arquivo}\""),
        f("shellcheck", "sh", "shellcheck \"{arquivo}\""),
        f("go vet", "go", "go vet \"{arquivo}\""),
    };
}

void setRunners(const QList<RunnerEntry> &list)
{
    const QList<RunnerEntry> value = list.isEmpty() ? defaultRunners() : list;
    QMutexLocker lock(&g_mutex);
    g_runners = value;
    g_runnersSet = true;
}

void setFormatters(const QList<ToolCommandEntry> &list)
{
    const QList<ToolCommandEntry> value = list.isEmpty() ? defaultFormatters() : list;
    QMutexLocker lock(&g_mutex);
    g_formatters = value;
    g_formattersSet = true;
}

void setLinters(const QList<ToolCommandEntry> &list)
{
    const QList<ToolCommandEntry> value = list.isEmpty() ? defaultLinters() : list;
    QMutexLocker lock(&g_mutex);
    g_linters = value;
    g_lintersSet = true;
}

QList<RunnerEntry> runners()
{
    QMutexLocker lock(&g_mutex);
    return g_runnersSet ? g_runners : defaultRunners();
}

QList<ToolCommandEntry> formatters()
{
    QMutexLocker lock(&g_mutex);
    return g_formattersSet ? g_formatters : defaultFormatters();
}

QList<ToolCommandEntry> linters()
{
    QMutexLocker lock(&g_mutex);
    return g_lintersSet ? g_linters : defaultLinters();
}

} // namespace scriptrun
