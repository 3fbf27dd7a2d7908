#pragma once

#include <QString>

#include <functional>
#include <optional>

class QRegularExpression;

// Quoting of words for the command line of a shell, so that a path or a name reaches the
// started program as one argument, literally, whatever characters it holds.
namespace shellquote {

enum class Syntax {
    Posix,      // sh, bash, zsh; single quotes, a quote written '\''
    PowerShell, // single quotes, a quote doubled
    Cmd,        // Windows' command interpreter
};

// The syntax of the shells that this platform's terminals run.
Syntax platformSyntax();

// The word as the shell must read it: unchanged when it holds only letters, digits and
// _ @ % + = : , . / -, otherwise quoted; an empty word gives an empty quoted word.
QString quote(const QString &word, Syntax syntax);
QString posix(const QString &word);

// Replaces every match of `pattern` in a POSIX shell text by the value that `valueFor`
// gives for the match's first capture, quoted for the place where the match stands (outside
// quotes, inside single quotes or inside double quotes), so that the shell reads the value
// literally. A match without a value stays as written.
QString substitutePosix(const QString &text,
                        const QRegularExpression &pattern,
                        const std::function<std::optional<QString>(const QString &)> &valueFor);

} // namespace shellquote
