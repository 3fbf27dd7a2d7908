#pragma once

#include <QString>
#include <QStringList>

// The hand-over to the external pandoc program for the formats the program does not write
// itself: finding pandoc, its command line, and moving its output into place.
namespace pandocbridge {

// The absolute path of pandoc, or empty when it is not installed.
QString findPandoc();

// "--from=markdown", "--to=" + format, "--standalone", "--output=" + the path with native
// separators. No input file: pandoc reads the document from its standard input.
QStringList buildArgs(const QString &format, const QString &outputPath);

// Moves pandoc's finished temporary file over the target in one step. On failure the target is
// left as it was, the temporary file is removed and `error` gets an English text.
bool commitOutput(const QString &tempPath, const QString &targetPath, QString *error = nullptr);

} // namespace pandocbridge
