#include "codeintel/runners/scriptrunners.h"

#include "ai/aicli.h"
#include "app/files/scriptrun.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>

namespace scriptrun {

namespace {

const char *const kPlaceholders[]
    = {"{arquivo}", "{file}", "{pasta}", "{folder}", "{nome}", "{name}"};

QMutex g_mutex;
QList<Runner> g_runners;
bool g_set = false;

QList<Runner> currentRunners()
{
    QMutexLocker lock(&g_mutex);
    return g_set ? g_runners : defaultRunners();
}

bool isSqliteProgram(const QString &word)
{
    QString base = QFileInfo(word).fileName().toLower();
    if (base.endsWith(QLatin1String(".exe")))
        base.chop(4);
    return base == QLatin1String("sqlite3");
}

// sqlite3 reads the argument of a dot command with quoting of its own: a single-quoted
// argument cannot hold a single quote, so a path placeholder there, bare or between single
// quotes, becomes a double-quoted, escaped argument.
QString fillSqliteDotCommand(const QString &word,
                             const QString &file,
                             const QString &folder,
                             const QString &name)
{
    const QString values[] = {file, file, folder, folder, name, name};
    QString out = word;
    for (int i = 0; i < 6; ++i) {
        const QString placeholder = QLatin1String(kPlaceholders[i]);
        const QString quoted = sqliteDotArgument(values[i]);
        out.replace(u'\'' + placeholder + u'\'', quoted);
        out.replace(placeholder, quoted);
    }
    return out;
}

} // namespace

QList<Runner> defaultRunners()
{
    auto r = [](const char *name, const char *suffix, const char *command) {
        return Runner{QString::fromUtf8(name),
                      QLatin1String(suffix),
                      QString::fromUtf8(command),
                      QString(),
                      QString()};
    };
    QList<Runner> out{
        r("Python", "py", "python \"{arquivo}\""),
        r("Node.js", "js", "node \"{arquivo}\""),
        r("Node.js", "mjs", "node \"{arquivo}\""),
        r("Node.js", "cjs", "node \"{arquivo}\""),
        r("Bash", "sh", "bash \"{arquivo}\""),
    };
#ifdef Q_OS_WIN
    // Batch files run only where the command interpreter exists.
    out << r("Batch", "bat", "\"{arquivo}\"") << r("Batch (cmd)", "cmd", "\"{arquivo}\"");
#endif
    out << r("sqlite3 (CLI)", "sql", "sqlite3 :memory: \".read '{arquivo}'\"")
        // The machine's execution policy applies to scripts run from here as to any other.
        << r("PowerShell", "ps1", "powershell -NoProfile -File \"{arquivo}\"")
        << r("R", "r", "Rscript \"{arquivo}\"") << r("Julia", "jl", "julia \"{arquivo}\"")
        << r("TypeScript (Deno)", "ts", "deno run --allow-all \"{arquivo}\"");
    return out;
}

void setRunners(const QList<Runner> &list)
{
    const QList<Runner> value = list.isEmpty() ? defaultRunners() : list;
    QMutexLocker lock(&g_mutex);
    g_runners = value;
    g_set = true;
}

std::optional<Runner> runnerFor(const QString &suffix)
{
    const QString wanted = suffix.toLower();
    for (const Runner &r : currentRunners()) {
        if (r.suffix.toLower() == wanted)
            return r;
    }
    return std::nullopt;
}

bool hasRunner(const QString &suffix)
{
    return runnerFor(suffix).has_value();
}

RunCommand commandForFile(const QString &path)
{
    if (path.isEmpty())
        return {};
    const QFileInfo info(path);
    const std::optional<Runner> runner = runnerFor(info.suffix());
    if (!runner)
        return {};
    const QString file = QDir::toNativeSeparators(info.absoluteFilePath());
    const QString folder = QDir::toNativeSeparators(info.absolutePath());
    const QString name = info.fileName();

    const QStringList words = aicli::splitCommandLine(runner->command);
    if (words.isEmpty())
        return {};
    const bool programIsPlaceholder = hasPlaceholder(words.first());
    const bool sqlite = isSqliteProgram(words.first());
    QStringList filled;
    filled.reserve(words.size());
    for (qsizetype i = 0; i < words.size(); ++i) {
        const QString &w = words.at(i);
        if (sqlite && i > 0 && w.startsWith(u'.'))
            filled << fillSqliteDotCommand(w, file, folder, name);
        else
            filled << fillPlaceholders(w, file, folder, name);
    }

    QString program;
    if (programIsPlaceholder) {
        program = filled.first();
    } else {
        if (words.first().compare(QLatin1String("bash"), Qt::CaseInsensitive) == 0)
            program = findBash();
        if (program.isEmpty())
            program = searchPath(words.first());
    }
    if (program.isEmpty())
        return {};

    RunCommand out;
    out.program = program;
    out.arguments = filled.mid(1);
    const QString workdir = runner->workdir.trimmed();
    if (!workdir.isEmpty())
        out.workingDirectory
            = QDir::toNativeSeparators(fillPlaceholders(workdir, file, folder, name));
    for (const QString &line : runner->env.split(u'\n', Qt::SkipEmptyParts)) {
        const QString entry = fillPlaceholders(line.trimmed(), file, folder, name);
        if (entry.contains(u'='))
            out.environment << entry;
    }
    return out;
}

QString quoteArgument(const QString &text, shellquote::Syntax syntax)
{
    return shellquote::quote(text, syntax);
}

QString commandLineForFile(const QString &path, shellquote::Syntax syntax)
{
    const RunCommand command = commandForFile(path);
    if (command.program.isEmpty())
        return {};
    QString line = quoteArgument(command.program, syntax);
    for (const QString &a : command.arguments)
        line += u' ' + quoteArgument(a, syntax);
    return line;
}

QString runnerProgramFor(const QString &suffix)
{
    const std::optional<Runner> runner = runnerFor(suffix);
    if (!runner)
        return {};
    const QStringList words = aicli::splitCommandLine(runner->command);
    if (words.isEmpty() || hasPlaceholder(words.first()))
        return {};
    return words.first();
}

QString sqliteDotArgument(const QString &path)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : path) {
        switch (c.unicode()) {
        case u'\\':
            out += QLatin1String("\\\\");
            break;
        case u'"':
            out += QLatin1String("\\\"");
            break;
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        default:
            out += c;
        }
    }
    return out + u'"';
}

} // namespace scriptrun
