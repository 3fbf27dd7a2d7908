#pragma once

#include <QString>

class QFileInfo;

// Symbolic links (and, on Windows, junctions) as the file system stores them.
namespace links {

// True for a symbolic link or a junction; does not follow it.
bool isLink(const QFileInfo &info);

// The target exactly as stored in the link (possibly relative to the link's folder),
// with forward slashes; empty when the entry is not a link or cannot be read.
QString rawTarget(const QString &linkPath);

} // namespace links
