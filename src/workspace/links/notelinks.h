#pragma once

#include <QString>
#include <QStringList>

// Facts about one note that lists and links show.
namespace notelinks {

// The note's title: its front-matter "title", else its first heading, else the file's name
// without its last suffix.
QString noteTitle(const QString &path, const QString &text);

// The 0-based line of the block that "^name" marks, outside fenced code: a line ending in
// white space and "^name", or a line that is just "^name", which marks the nearest non-empty
// line above it. -1 when none.
int blockLine(const QString &text, const QString &name);

// The names offered for wikilink completion: the base names of the workspace's notes, each
// once whatever its letter case, sorted. Empty for an empty root. Synchronous; the caller
// caches the result. Stand-in until the workspace note-name cache exists: aliases of the
// link index are not offered yet.
QStringList completionNames(const QString &workspaceRoot);

// The link targets of a note's text: every wiki link's path (alias and heading cut off), then
// every Markdown link's destination (same-note anchors, headings and web addresses left out,
// percent-decoded). Duplicates stay; code is not told apart from prose.
QStringList extractLinks(const QString &text);

// The last "/" segment of the target holds a ".".
bool hasExtension(const QString &target);
// "md" or "markdown", case ignored.
bool isMarkdownSuffix(const QString &suffix);

} // namespace notelinks
