#include "codeintel/lint/externaltools.h"

#include "app/files/scriptrun.h"
#include "codeintel/commandtemplate.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QProcess>
#include <QRegularExpression>

namespace scriptrun {

namespace {

struct Registry
{
    QList<ExternalTool> tools;
    bool set = false;
};

QMutex g_mutex;
Registry g_formatters;
Registry g_linters;

QList<ExternalTool> expand(const char *name, const QStringList &suffixes, const char *command)
{
    QList<ExternalTool> out;
    for (const QString &s : suffixes)
        out << ExternalTool{QLatin1String(name), s, QLatin1String(command)};
    return out;
}

QList<ExternalTool> current(const Registry &registry, QList<ExternalTool> (*fallback)())
{
    QMutexLocker lock(&g_mutex);
    return registry.set ? registry.tools : fallback();
}

void install(Registry &registry, const QList<ExternalTool> &list, QList<ExternalTool> (*fallback)())
{
    const QList<ExternalTool> value = list.isEmpty() ? fallback() : list;
    QMutexLocker lock(&g_mutex);
    registry.tools = value;
    registry.set = true;
}

std::optional<ExternalTool> lookup(const QList<ExternalTool> &tools, const QString &suffix)
{
    if (suffix.isEmpty())
        return std::nullopt;
    for (const ExternalTool &t : tools) {
        if (t.suffix.compare(suffix, Qt::CaseInsensitive) == 0)
            return t;
    }
    return std::nullopt;
}

// The template is split before it is filled, so a path with blanks stays one argument.
ToolCommand build(const std::optional<ExternalTool> &tool, const QString &path, bool linter)
{
    if (!tool)
        return {};
    const QStringList words = linter ? tool->command.split(u' ', Qt::SkipEmptyParts)
                                     : QProcess::splitCommand(tool->command);
    const QFileInfo info(path);
    const QString folder = QDir::fromNativeSeparators(info.absolutePath());
    const QString name = info.fileName();
    QStringList filled;
    for (const QString &w : words)
        filled << fillPlaceholders(w, path, folder, name);
    if (filled.isEmpty())
        return {};
    const QString program = findExecutable(filled.first());
    if (program.isEmpty())
        return {};
    return ToolCommand{program, filled.mid(1)};
}

} // namespace

QList<ExternalTool> defaultFormatters()
{
    QList<ExternalTool> out;
    out << expand("black", {"py", "pyi"}, "black -q -")
        << expand("prettier",
                  {"js",
                   "jsx",
                   "ts",
                   "tsx",
                   "json",
                   "css",
                   "scss",
                   "less",
                   "html",
                   "md",
                   "yaml",
                   "yml"},
                  "prettier --stdin-filepath {arquivo}")
        << expand("clang-format",
                  {"c", "cc", "cpp", "cxx", "h", "hpp", "hh", "cs"},
                  "clang-format -assume-filename={nome}")
        << expand("gofmt", {"go"}, "gofmt") << expand("rustfmt", {"rs"}, "rustfmt")
        << expand("sqlformat", {"sql"}, "sqlformat --reindent -");
    return out;
}

QList<ExternalTool> defaultLinters()
{
    QList<ExternalTool> out;
    out << expand("ruff", {"py", "pyi"}, "ruff check --output-format=concise {arquivo}")
        << expand("eslint", {"js", "jsx", "ts", "tsx"}, "eslint --format unix {arquivo}")
        << expand("shellcheck", {"sh", "bash"}, "shellcheck -f gcc {arquivo}")
        << expand("luacheck", {"lua"}, "luacheck --formatter plain {arquivo}");
    return out;
}

void setFormatters(const QList<ExternalTool> &list)
{
    install(g_formatters, list, &defaultFormatters);
}

void setLinters(const QList<ExternalTool> &list)
{
    install(g_linters, list, &defaultLinters);
}

std::optional<ExternalTool> formatterFor(const QString &suffix)
{
    return lookup(current(g_formatters, &defaultFormatters), suffix);
}

std::optional<ExternalTool> linterFor(const QString &suffix)
{
    return lookup(current(g_linters, &defaultLinters), suffix);
}

bool hasFormatter(const QString &suffix)
{
    return formatterFor(suffix).has_value();
}

bool hasLinter(const QString &suffix)
{
    return linterFor(suffix).has_value();
}

QString formatterNameFor(const QString &suffix)
{
    const std::optional<ExternalTool> t = formatterFor(suffix);
    return t ? t->name : QString();
}

QString linterNameFor(const QString &suffix)
{
    const std::optional<ExternalTool> t = linterFor(suffix);
    return t ? t->name : QString();
}

ToolCommand formatterCommandFor(const QString &path)
{
    return build(formatterFor(QFileInfo(path).suffix()), path, false);
}

ToolCommand linterCommandFor(const QString &path)
{
    return build(linterFor(QFileInfo(path).suffix()), path, true);
}

int severityFromWord(const QString &word)
{
    const QString w = word.toLower();
    if (w == QLatin1String("error") || w == QLatin1String("fatal"))
        return 0;
    if (w == QLatin1String("note") || w == QLatin1String("info") || w == QLatin1String("hint"))
        return 2;
    return 1;
}

QList<lint::Diagnostic> parseDiagnostics(const QString &output)
{
    static const QRegularExpression location(QStringLiteral("^(.*?):(\\d+)(?::(\\d+))?:\\s*(.*)$"));
    static const QRegularExpression severityWord(
        QStringLiteral("^(error|warning|note|info|hint|fatal)\\b[:\\-]?\\s*(.*)$"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression ruleCode(QStringLiteral("^([A-Z]{1,5}\\d+)\\b\\s*(.*)$"));

    QList<lint::Diagnostic> out;
    for (QString line : output.split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QRegularExpressionMatch m = location.match(line);
        if (!m.hasMatch())
            continue;
        lint::Diagnostic d;
        bool ok = false;
        d.line = m.captured(2).toInt(&ok);
        if (!ok)
            d.line = 0;
        d.column = m.captured(3).isEmpty() ? 0 : m.captured(3).toInt();
        d.severity = 1;
        const QString rest = m.captured(4).trimmed();
        const QRegularExpressionMatch sw = severityWord.match(rest);
        const QRegularExpressionMatch rc
            = sw.hasMatch() ? QRegularExpressionMatch() : ruleCode.match(rest);
        if (sw.hasMatch()) {
            d.severity = severityFromWord(sw.captured(1));
            d.message = sw.captured(2).trimmed();
        } else if (rc.hasMatch()) {
            d.code = rc.captured(1);
            const QChar first = d.code.at(0).toUpper();
            d.severity = (first == u'E' || first == u'F') ? 0 : 1;
            d.message = rc.captured(2).trimmed();
        } else {
            d.message = rest;
        }
        if (d.line < 1)
            d.line = 1;
        out << d;
    }
    return out;
}

} // namespace scriptrun
