#pragma once

#include <QString>

class QFileInfo;

namespace workspacefiles {

// The canonical path with every link resolved (drive letter in upper case), or empty
// when the path does not exist.
QString realPath(const QString &path);

// True when the text names a network location: a UNC-style "//server/..." or
// "\\server\...", or a "file:" URL whose host is not empty, a drive or "localhost".
bool isNetworkLocation(const QString &text);

// True for a junction or a symbolic link.
bool isLink(const QFileInfo &info);

// The nearest folder at or above the path that holds a ".git" entry, or empty.
QString findGitRoot(const QString &path);

} // namespace workspacefiles
