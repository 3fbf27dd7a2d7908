#include "terminal/shell/shellintegration.h"

#include "app/store/apppaths.h"
#include "terminal/session/cmdline.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

namespace shellintegration {

namespace {

// Run by bash before each prompt: the previous command's exit code (from the second prompt
// on), the folder in its Windows form when Git's bash can give it, and the prompt mark.
const char kBashHook[] = "__lc=$?; "
                         "if [ -n \"$__lr\" ]; then printf '\\033]133;D;%s\\007' \"$__lc\"; fi; "
                         "__lr=1; "
                         "printf '\\033]9;9;%s\\007' \"$(pwd -W 2>/dev/null || pwd)\"; "
                         "printf '\\033]133;A\\007'";

// One line, no double quote: it travels inside -Command "...".
const char kPowerShellHook[]
    = "$Global:__zuP = $function:prompt; function Global:prompt { "
      "$c = $LASTEXITCODE; $ok = $?; $e = [char]27; $b = [char]7; $s = ''; "
      "if ($Global:__zuR) { if ($ok) { $x = 0 } elseif ($c) { $x = $c } else { $x = 1 }; "
      "$s += $e + ']133;D;' + $x + $b }; $Global:__zuR = $true; "
      "$s += $e + ']9;9;' + $PWD.Path + $b + $e + ']133;A' + $b; "
      "$s += (& $Global:__zuP) + $e + ']133;B' + $b; $s }";

// No double quote either: it travels inside --init-command "...".
const char kFishHook[]
    = "function __zu_prompt --on-event fish_prompt; set -l s $status; "
      "if set -q __zu_r; printf '\\e]133;D;%s\\a' $s; end; set -g __zu_r 1; "
      "printf '\\e]9;9;%s\\a' $PWD; printf '\\e]133;A\\a'; end; "
      "function __zu_preexec --on-event fish_preexec; printf '\\e]133;C\\a'; end";

const char kZshRc[]
    = "# Gerado pelo Orvelle: carrega o .zshrc do usuario e soma os marcadores.\n"
      "ZDOTDIR=\"${ZU_USER_ZDOTDIR:-$HOME}\"\n"
      "[ -f \"$ZDOTDIR/.zshrc\" ] && source \"$ZDOTDIR/.zshrc\"\n"
      "__zu_precmd() { local c=$?; "
      "if [ -n \"$__zu_r\" ]; then printf '\\033]133;D;%s\\007' \"$c\"; fi; __zu_r=1; "
      "printf '\\033]9;9;%s\\007' \"$PWD\"; printf '\\033]133;A\\007'; }\n"
      "__zu_preexec() { printf '\\033]133;C\\007'; }\n"
      "autoload -Uz add-zsh-hook\n"
      "add-zsh-hook precmd __zu_precmd\n"
      "add-zsh-hook preexec __zu_preexec\n";

// The user's file of the same name runs with the user's ZDOTDIR; zsh then goes on with the
// next generated file.
QByteArray zshChainFile(const char *name)
{
    return QByteArrayLiteral("__zu_zd=\"$ZDOTDIR\"; ZDOTDIR=\"${ZU_USER_ZDOTDIR:-$HOME}\"\n")
           + "[ -f \"$ZDOTDIR/" + name + "\" ] && source \"$ZDOTDIR/" + name + "\"\n"
           + "ZDOTDIR=\"$__zu_zd\"\n";
}

} // namespace

QString programBaseName(const QString &program)
{
    const qsizetype cut
        = qMax(program.lastIndexOf(QLatin1Char('\\')), program.lastIndexOf(QLatin1Char('/')));
    QString name = program.mid(cut + 1).toLower();
    if (name.endsWith(QLatin1String(".exe")))
        name.chop(4);
    return name;
}

ShellKind shellKind(const QString &commandLine)
{
    const QString name = programBaseName(cmdline::programOf(commandLine));
    if (name == QLatin1String("powershell") || name == QLatin1String("pwsh"))
        return ShellKind::PowerShell;
    if (name == QLatin1String("bash"))
        return ShellKind::Bash;
    if (name == QLatin1String("zsh"))
        return ShellKind::Zsh;
    if (name == QLatin1String("fish"))
        return ShellKind::Fish;
    return ShellKind::Other;
}

bool hasArgument(const QString &commandLine, const QString &word)
{
    const QString line = QLatin1Char(' ') + commandLine.toLower() + QLatin1Char(' ');
    return line.contains(QLatin1Char(' ') + word.toLower() + QLatin1Char(' '));
}

Injection prepare(const QString &commandLine)
{
    Injection out;
    out.commandLine = commandLine;
    const auto hasAny = [&commandLine](std::initializer_list<const char *> words) {
        for (const char *word : words) {
            if (hasArgument(commandLine, QLatin1String(word)))
                return true;
        }
        return false;
    };
    switch (shellKind(commandLine)) {
    case ShellKind::PowerShell:
        if (hasAny({"-command", "-c", "-file", "-encodedcommand", "-e", "-ec", "-noexit"}))
            return out;
        out.commandLine = commandLine.trimmed() + QStringLiteral(" -NoExit -Command \"")
                          + QLatin1String(kPowerShellHook) + QLatin1Char('"');
        out.injected = true;
        return out;
    case ShellKind::Bash:
        if (hasAny({"-c"}))
            return out;
        out.environment.insert(QStringLiteral("PROMPT_COMMAND"), QLatin1String(kBashHook));
        out.environment.insert(QStringLiteral("PS0"), QStringLiteral("\\033]133;C\\007"));
        out.injected = true;
        return out;
    case ShellKind::Fish:
        if (hasAny({"-c", "--command"}))
            return out;
        out.commandLine = commandLine.trimmed() + QStringLiteral(" --init-command \"")
                          + QLatin1String(kFishHook) + QLatin1Char('"');
        out.injected = true;
        return out;
    case ShellKind::Zsh: {
        if (hasAny({"-c"}))
            return out;
        const QString folder = ensureZshFolder();
        if (folder.isEmpty())
            return out;
        const QString userFolder = qEnvironmentVariable("ZDOTDIR");
        if (!userFolder.isEmpty())
            out.environment.insert(QStringLiteral("ZU_USER_ZDOTDIR"), userFolder);
        out.environment.insert(QStringLiteral("ZDOTDIR"), folder);
        out.injected = true;
        return out;
    }
    case ShellKind::Other:
        break;
    }
    return out;
}

bool writeIfChanged(const QString &path, const QByteArray &bytes)
{
    QFile current(path);
    if (current.open(QIODevice::ReadOnly) && current.readAll() == bytes)
        return true;
    current.close();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

QString ensureZshFolder()
{
    const QString folder = apppaths::cacheDir() + QStringLiteral("/shell-integration/zsh");
    if (!QDir().mkpath(folder))
        return QString();
    bool ok = writeIfChanged(folder + QStringLiteral("/.zshrc"), QByteArray(kZshRc));
    for (const char *name : {".zshenv", ".zprofile", ".zlogin"})
        ok = writeIfChanged(folder + QLatin1Char('/') + QLatin1String(name), zshChainFile(name))
             && ok;
    return ok ? folder : QString();
}

} // namespace shellintegration
