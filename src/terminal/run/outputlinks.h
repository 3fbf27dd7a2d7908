#pragma once

#include <QList>
#include <QString>

// File locations printed by compilers, linters and stack traces in the output of a run: at
// most one per line, the first of four styles that matches.
namespace outputlinks {

struct Location
{
    QString filePath;
    int line = 1;   // 1-based
    int column = 0; // 0 when the output gave none
    int start = 0;  // offset of the whole match in the text given to findLinks
    int length = 0; // length of the whole match
};

QList<Location> findLinks(const QString &text);

// A relative path made absolute against the base folder when one is given, then cleaned.
QString resolvePath(const QString &path, const QString &baseFolder);

} // namespace outputlinks
