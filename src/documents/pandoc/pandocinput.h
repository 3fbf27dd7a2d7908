#pragma once

#include <QString>

#include <functional>

// The note's Markdown made safe to hand to pandoc. pandoc reads and embeds every local file a
// picture names (and fetches remote ones), wherever it lies; here a picture stays only when
// `canRead` admits the file it names. Any other picture becomes its alternative text; where the
// extent of a picture is not certain, its "!" is escaped so that pandoc reads a plain link.
// Raw HTML media elements and the metadata entries that name files (cover image, style sheets)
// are dropped under the same rule. Relative sources resolve against `baseDir`, the folder
// pandoc runs in; without one they are refused. An unset `canRead` admits every local file.
namespace pandocinput {

QString keepAdmittedPictures(const QString &markdown,
                             const QString &baseDir,
                             const std::function<bool(const QString &absolutePath)> &canRead);

// Whether pandoc may read the picture source as written: a data URL, or a local file (path or
// file URL, relative ones against `baseDir`) that `canRead` admits in every form pandoc may
// decode it to. Remote addresses, character references and leftover backslashes are refused.
bool isAdmittedSource(const QString &source,
                      const QString &baseDir,
                      const std::function<bool(const QString &absolutePath)> &canRead);

} // namespace pandocinput
