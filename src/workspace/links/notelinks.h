#pragma once

#include <QString>

// Facts about one note that lists and links show.
namespace notelinks {

// The note's title: its front-matter "title", else its first heading, else the file's name
// without its last suffix.
QString noteTitle(const QString &path, const QString &text);

} // namespace notelinks
