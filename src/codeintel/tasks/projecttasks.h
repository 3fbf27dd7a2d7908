#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

// The tasks that a project folder declares: its task files and the files of its build
// tools, read into task records. Detection runs nothing and writes nothing.
namespace projecttasks {

enum class Source : qint32 {
    VsCode = 0,
    Orvelle = 1,
    Npm = 2,
    Make = 3,
    CMake = 4,
    Cargo = 5,
    Python = 6,
    Just = 7
};

enum class Group : qint32 { None = 0, Build = 1, Test = 2, Run = 3 };

struct Task
{
    QString id; // source name, ":" and the task's name; unique within one detection
    QString label;
    Source source = Source::VsCode;
    QString command; // the program, or for shell tasks the shell text
    QStringList args;
    QString cwd;
    QStringList env; // name=value
    bool shell = false;
    Group group = Group::None;
    bool isDefault = false;
    QString detail;
    bool operator==(const Task &) const = default;
};

// A source file that was refused.
struct Problem
{
    QString path;
    QString code; // "too-large", "invalid-json", "not-object", "unsupported-version"
    QString detail;
};

struct Detection
{
    QList<Task> tasks;
    bool truncated = false;
    QList<Problem> problems;
};

struct VariableContext
{
    QString root; // cleaned, "/" separators
    QString activeFile;
};

// What starting a task takes: a program with one argument per word. Shell tasks start the
// shell with the task's text, every value put into that text quoted for the shell.
struct Launch
{
    QString program; // full path; empty when missingProgram is set
    QStringList arguments;
    QString workingDirectory;
    QStringList environment; // name=value entries added to the child's environment
    QString missingProgram;  // the program that was not found
};

Detection detect(const QString &root, const QString &activeFile, int cap);
QStringList sourcePaths(const QString &root);

// The one-line text of what a task runs, each word quoted for the platform's shell.
// Environment references stay as written: their values reach only the started program.
QString commandLine(const Task &task);
QString quoteArg(const QString &word);
QString sourceName(Source source);
Group groupFromName(const QString &name);
Task makeTask(Source source,
              const QString &name,
              const QString &label,
              const QString &command,
              const QStringList &args,
              bool shell,
              Group group);

// Resolves a task for starting it: environment references (${env:NAME}) are expanded here,
// from `environment`, into the child's arguments, working folder and environment only.
// A relative working folder is taken inside `root`.
Launch launchFor(const Task &task,
                 const QString &root,
                 const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment());

// Task files (.vscode/tasks.json, .orvelle/tasks.json).
QList<Task> parseTasksJson(const QString &text,
                           Source source,
                           const VariableContext &context,
                           Problem &problem);
std::optional<QJsonObject> parseJsonObject(const QString &text, Problem *problem);
QString stripJsonExtras(const QString &text);
QString jsonText(const QJsonValue &value);
// Replaces ${workspaceFolder}, ${file} and the other editor variables; ${env:NAME} and
// unknown names stay as written.
QString substituteVariables(const QString &text, const VariableContext &context);
// The same for the text of a shell task: every value is quoted for the place where the
// variable stands, so that the shell reads it literally.
QString substituteShellVariables(const QString &text, const VariableContext &context);

// Build-tool sources.
QList<Task> packageJsonTasks(const QString &root, const QString &text, Problem &problem);
QList<Task> scriptTasks(const QString &text, const QString &packageManager, Problem &problem);
QStringList makeTargets(const QString &text);
QList<Task> cmakePresetTasks(const QString &text, Problem &problem);
QStringList justRecipes(const QString &text);

} // namespace projecttasks
