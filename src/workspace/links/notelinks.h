#pragma once

#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>

// The link syntax of Markdown notes and facts about one note that lists and links show. Pure
// functions; the compiled patterns are shared read-only by every thread.
namespace notelinks {

// The note's title: its front-matter "title", else its first heading, else the file's name
// without its last suffix.
QString noteTitle(const QString &path, const QString &text);

// The link targets of a note's text: every wiki link's path (alias and heading cut off), then
// every Markdown link's destination (same-note anchors, headings and web addresses left out,
// percent-decoded). Duplicates stay; code is not told apart from prose.
QStringList extractLinks(const QString &text);

// The path part of a link target ("nota#seção|texto" gives "nota") and its heading part
// ("seção"; empty when there is none before the alias).
QString linkPath(const QString &target);
QString linkHeading(const QString &target);

// The last "/" segment of the target holds a ".".
bool hasExtension(const QString &target);
// "md" or "markdown", case ignored.
bool isMarkdownSuffix(const QString &suffix);

// The text with the path of every wiki link replaced by `mapPath`'s answer for it; a link whose
// answer is empty stays as written.
QString rewriteWikiLinks(const QString &text,
                         const std::function<QString(const QString &)> &mapPath);

// The 0-based line of the block that "^anchor" marks, outside fenced code: a line ending in
// white space and "^anchor", or a line that is just "^anchor", which marks the nearest
// non-empty line above it. -1 when none.
int blockAnchorLine(const QString &text, const QString &anchor);

// The whole-word, case-insensitive pattern of a note name; empty for a blank name.
QRegularExpression mentionPattern(const QString &name);
// The 1-based line of the pattern's first match; 0 when none or the pattern is empty.
int firstMatchLine(const QString &text, const QRegularExpression &pattern);

} // namespace notelinks
