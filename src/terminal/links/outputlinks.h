#pragma once

#include <QList>
#include <QString>

// File locations in the output of programs run in the output panel: at most one
// compiler-style location per line.
namespace outputlinks {

struct Location
{
    QString filePath;
    int line = 1;
    int column = 0;
    int start = 0;  // offset of the whole match in the text
    int length = 0; // length of the whole match
};

QList<Location> findLinks(const QString &text);

// The path made absolute against the base folder (when it is relative and the base is
// given) and cleaned; an empty path stays empty.
QString resolvePath(const QString &path, const QString &baseFolder);

} // namespace outputlinks
