#pragma once

#include <QMap>
#include <QString>

// What a shell started in a terminal tab gets so that it reports its prompts, the start and
// exit code of each command, and its folder, through OSC 133 and OSC 9;9 sequences.
namespace shellintegration {

enum class ShellKind { Other = 0, PowerShell = 1, Bash = 2, Zsh = 3, Fish = 4 };

struct Injection
{
    QString commandLine;
    QMap<QString, QString> environment; // added to what the shell inherits
    bool injected = false;
};

// The file name of a program path in lower case, without ".exe".
QString programBaseName(const QString &program);
ShellKind shellKind(const QString &commandLine);
// Whether the word stands alone among the blank-separated words of the line, ignoring case.
bool hasArgument(const QString &commandLine, const QString &word);
// The hooks for the line's shell; a shell started to run one command is left alone.
Injection prepare(const QString &commandLine);

// Writes the bytes through a save file unless the file already holds them.
bool writeIfChanged(const QString &path, const QByteArray &bytes);
// The folder of start-up files that zsh reads through ZDOTDIR: they run the user's own files
// and add the hooks. Empty when it cannot be written.
QString ensureZshFolder();

} // namespace shellintegration
