#pragma once

#include <QString>
#include <QStringList>

namespace aicli {

// The words of a command line: a double quote switches quoting on or off and is dropped, a
// blank outside quotes ends a word, every other character belongs to the word. A pair of
// quotes with nothing between makes an empty word; there is no escape character.
QStringList splitCommandLine(const QString &line);

} // namespace aicli
