#pragma once

#include <QString>
#include <QStringList>

// Command templates of runners, formatters and linters: "{arquivo}" ("{file}"), "{pasta}"
// ("{folder}") and "{nome}" ("{name}") stand for the file's path, its folder and its name.
namespace scriptrun {

bool hasPlaceholder(const QString &word);
QString fillPlaceholders(const QString &text,
                         const QString &filePath,
                         const QString &folder,
                         const QString &fileName);
// The template split into words first and then filled word by word, so that a path stays one
// argument whatever it holds (blanks, quotes, ";", "$(...)"); nothing goes through a shell.
QStringList templateArguments(const QString &command,
                              const QString &filePath,
                              const QString &folder,
                              const QString &fileName);

} // namespace scriptrun
