#include "codeintel/tasks/projecttasks.h"

#include "app/files/scriptrun.h"
#include "app/text/shellquote.h"
#include "platform/regularfile.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

namespace projecttasks {

namespace {

constexpr qint64 kLimit = 262144;
constexpr qint64 kMakefileLimit = 1048576;

const QRegularExpression &envPattern()
{
    static const QRegularExpression re(QStringLiteral("\\$\\{env:([^}]+)\\}"));
    return re;
}

QString expandEnv(const QString &text, const QProcessEnvironment &environment)
{
    if (!text.contains(QLatin1String("${env:")))
        return text;
    QString out;
    qsizetype last = 0;
    QRegularExpressionMatchIterator it = envPattern().globalMatch(text);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(last, m.capturedStart() - last);
        out += environment.value(m.captured(1));
        last = m.capturedEnd();
    }
    return out + text.mid(last);
}

enum class ReadStatus { Missing, TooLarge, Read };

ReadStatus readSource(const QString &path, qint64 limit, QString *text)
{
    if (!regularfile::check(path))
        return ReadStatus::Missing;
    if (QFileInfo(path).size() > limit)
        return ReadStatus::TooLarge;
    QByteArray bytes;
    if (!regularfile::read(path, limit, &bytes))
        return ReadStatus::Missing;
    *text = QString::fromUtf8(bytes);
    return ReadStatus::Read;
}

struct Collector
{
    Detection result;
    QString root;
    int cap = 0;
    QSet<QString> taken;

    void add(QList<Task> batch)
    {
        for (Task &t : batch) {
            if (result.tasks.size() >= cap) {
                result.truncated = true;
                return;
            }
            if (t.cwd.isEmpty())
                t.cwd = root;
            if (taken.contains(t.id)) {
                const QString base = t.id;
                for (int n = 2;; ++n) {
                    const QString candidate = base + QStringLiteral("#%1").arg(n);
                    if (!taken.contains(candidate)) {
                        t.id = candidate;
                        break;
                    }
                }
            }
            taken.insert(t.id);
            result.tasks << t;
        }
    }

    // Reads one source; the text is handed on only when it could be read within the limit.
    std::optional<QString> read(const QString &relative, qint64 limit)
    {
        const QString path = root + u'/' + relative;
        QString text;
        switch (readSource(path, limit, &text)) {
        case ReadStatus::Missing:
            return std::nullopt;
        case ReadStatus::TooLarge:
            result.problems << Problem{path, QStringLiteral("too-large"), QString()};
            return std::nullopt;
        case ReadStatus::Read:
            break;
        }
        return text;
    }

    QString firstRegularFile(const QStringList &names) const
    {
        for (const QString &n : names) {
            if (regularfile::check(root + u'/' + n))
                return n;
        }
        return {};
    }

    void addChecked(const QString &relative, const QList<Task> &tasks, const Problem &problem)
    {
        if (!problem.code.isEmpty()) {
            Problem p = problem;
            p.path = root + u'/' + relative;
            result.problems << p;
            return;
        }
        add(tasks);
    }
};

} // namespace

QString sourceName(Source source)
{
    switch (source) {
    case Source::VsCode:
        return QStringLiteral("vscode");
    case Source::Orvelle:
        return QStringLiteral("orvelle");
    case Source::Npm:
        return QStringLiteral("npm");
    case Source::Make:
        return QStringLiteral("make");
    case Source::CMake:
        return QStringLiteral("cmake");
    case Source::Cargo:
        return QStringLiteral("cargo");
    case Source::Python:
        return QStringLiteral("python");
    case Source::Just:
        return QStringLiteral("just");
    }
    return {};
}

Group groupFromName(const QString &name)
{
    if (name == QLatin1String("build"))
        return Group::Build;
    if (name == QLatin1String("test"))
        return Group::Test;
    if (name == QLatin1String("run") || name == QLatin1String("start")
        || name == QLatin1String("dev"))
        return Group::Run;
    return Group::None;
}

QString quoteArg(const QString &word)
{
    return shellquote::quote(word, shellquote::platformSyntax());
}

QString commandLine(const Task &task)
{
    QStringList words{task.shell ? task.command : quoteArg(task.command)};
    for (const QString &a : task.args)
        words << quoteArg(a);
    return words.join(u' ');
}

Task makeTask(Source source,
              const QString &name,
              const QString &label,
              const QString &command,
              const QStringList &args,
              bool shell,
              Group group)
{
    Task t;
    t.id = sourceName(source) + u':' + name;
    t.label = label;
    t.source = source;
    t.command = command;
    t.args = args;
    t.shell = shell;
    t.group = group;
    t.detail = commandLine(t);
    return t;
}

QStringList sourcePaths(const QString &root)
{
    if (root.isEmpty())
        return {};
    static const char *const names[] = {".vscode/tasks.json",
                                        ".orvelle/tasks.json",
                                        "package.json",
                                        "pnpm-lock.yaml",
                                        "yarn.lock",
                                        "GNUmakefile",
                                        "makefile",
                                        "Makefile",
                                        "CMakePresets.json",
                                        "Cargo.toml",
                                        "pyproject.toml",
                                        "tests",
                                        "justfile",
                                        "Justfile",
                                        ".justfile"};
    QStringList out;
    for (const char *n : names)
        out << root + u'/' + QLatin1String(n);
    return out;
}

Detection detect(const QString &root, const QString &activeFile, int cap)
{
    if (root.isEmpty() || !QFileInfo(root).isDir())
        return {};
    Collector c;
    c.root = QDir::cleanPath(QDir::fromNativeSeparators(root));
    c.cap = cap;
    const VariableContext context{c.root, activeFile};

    const std::pair<const char *, Source> taskFiles[]
        = {{".vscode/tasks.json", Source::VsCode}, {".orvelle/tasks.json", Source::Orvelle}};
    for (const auto &[name, source] : taskFiles) {
        const QString relative = QLatin1String(name);
        if (const std::optional<QString> text = c.read(relative, kLimit)) {
            Problem problem;
            const QList<Task> tasks = parseTasksJson(*text, source, context, problem);
            c.addChecked(relative, tasks, problem);
        }
    }

    if (const std::optional<QString> text = c.read(QStringLiteral("package.json"), kLimit)) {
        Problem problem;
        const QList<Task> tasks = packageJsonTasks(c.root, *text, problem);
        c.addChecked(QStringLiteral("package.json"), tasks, problem);
    }

    const QString makefile = c.firstRegularFile(
        {QStringLiteral("GNUmakefile"), QStringLiteral("makefile"), QStringLiteral("Makefile")});
    if (!makefile.isEmpty()) {
        if (const std::optional<QString> text = c.read(makefile, kMakefileLimit)) {
            QList<Task> tasks;
            for (const QString &target : makeTargets(*text)) {
                const Group group
                    = target == QLatin1String("all") ? Group::Build : groupFromName(target);
                tasks << makeTask(Source::Make,
                                  target,
                                  QStringLiteral("make: ") + target,
                                  QStringLiteral("make"),
                                  {target},
                                  false,
                                  group);
            }
            c.add(tasks);
        }
    }

    if (const std::optional<QString> text = c.read(QStringLiteral("CMakePresets.json"), kLimit)) {
        Problem problem;
        const QList<Task> tasks = cmakePresetTasks(*text, problem);
        c.addChecked(QStringLiteral("CMakePresets.json"), tasks, problem);
    }

    if (c.read(QStringLiteral("Cargo.toml"), kLimit)) {
        const std::pair<const char *, Group> commands[] = {{"build", Group::Build},
                                                           {"test", Group::Test},
                                                           {"run", Group::Run},
                                                           {"check", Group::None}};
        QList<Task> tasks;
        for (const auto &[name, group] : commands) {
            const QString n = QLatin1String(name);
            tasks << makeTask(Source::Cargo,
                              n,
                              QStringLiteral("cargo ") + n,
                              QStringLiteral("cargo"),
                              {n},
                              false,
                              group);
        }
        c.add(tasks);
    }

    if (const std::optional<QString> text = c.read(QStringLiteral("pyproject.toml"), kLimit)) {
        QList<Task> tasks;
        if (text->contains(QLatin1String("[tool.pytest"))
            || QFileInfo(c.root + QStringLiteral("/tests")).isDir()) {
            tasks << makeTask(Source::Python,
                              QStringLiteral("pytest"),
                              QStringLiteral("pytest"),
                              QStringLiteral("python"),
                              {QStringLiteral("-m"), QStringLiteral("pytest")},
                              false,
                              Group::Test);
        }
        tasks << makeTask(Source::Python,
                          QStringLiteral("build"),
                          QStringLiteral("python -m build"),
                          QStringLiteral("python"),
                          {QStringLiteral("-m"), QStringLiteral("build")},
                          false,
                          Group::Build);
        c.add(tasks);
    }

    const QString justfile = c.firstRegularFile(
        {QStringLiteral("justfile"), QStringLiteral("Justfile"), QStringLiteral(".justfile")});
    if (!justfile.isEmpty()) {
        if (const std::optional<QString> text = c.read(justfile, kLimit)) {
            QList<Task> tasks;
            for (const QString &recipe : justRecipes(*text)) {
                tasks << makeTask(Source::Just,
                                  recipe,
                                  QStringLiteral("just: ") + recipe,
                                  QStringLiteral("just"),
                                  {recipe},
                                  false,
                                  groupFromName(recipe));
            }
            c.add(tasks);
        }
    }
    return c.result;
}

Launch launchFor(const Task &task, const QString &root, const QProcessEnvironment &environment)
{
    Launch out;
    QString cwd = expandEnv(task.cwd, environment);
    if (!cwd.isEmpty() && QDir::isRelativePath(cwd) && !root.isEmpty())
        cwd = QDir::cleanPath(QDir(root).filePath(cwd));
    out.workingDirectory = cwd;
    for (const QString &entry : task.env)
        out.environment << expandEnv(entry, environment);

    if (task.shell) {
        // Generated shell tasks name a program of their own (npm, pnpm, yarn).
        if (task.source != Source::VsCode && task.source != Source::Orvelle) {
            const QString first = task.command.section(u' ', 0, 0, QString::SectionSkipEmpty);
            if (scriptrun::findExecutable(first).isEmpty()) {
                out.missingProgram = first;
                return out;
            }
        }
        QString line = shellquote::substitutePosix(
            task.command, envPattern(), [&environment](const QString &name) {
                return std::optional<QString>(environment.value(name));
            });
        for (const QString &a : task.args)
            line += u' ' + shellquote::posix(expandEnv(a, environment));
        out.program = scriptrun::findExecutable(QStringLiteral("sh"));
        if (out.program.isEmpty()) {
            out.missingProgram = QStringLiteral("sh");
            return out;
        }
        out.arguments = QStringList{QStringLiteral("-c"), line};
        return out;
    }

    const QString program = expandEnv(task.command, environment);
    out.program = scriptrun::findExecutable(program);
    if (out.program.isEmpty()) {
        out.missingProgram = program;
        return out;
    }
    for (const QString &a : task.args)
        out.arguments << expandEnv(a, environment);
    return out;
}

} // namespace projecttasks
