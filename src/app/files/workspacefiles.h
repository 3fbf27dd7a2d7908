#pragma once

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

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

// ---- commit helpers of version control and the sync journal

enum class AutoCommitAction {
    None = 0,
    CommitNow = 1,
    Schedule = 2,
};

struct RenamedPaths
{
    QStringList oldPaths; // parallel to newPaths
    QStringList newPaths;
    QStringList pathsToStage;
};

// "yyyy-MM-dd HH:mm:ss", the stamp that automatic commit messages end with.
QString formatCommitTimestamp(const QDateTime &when);
// True when the trimmed message ends with such a stamp that starts within 64 characters.
bool endsWithCommitTimestamp(const QString &message);
AutoCommitAction autoCommitAction(bool commitAtOnce, bool autoCommitOn);
// Maps each path through the first folder rename that holds it (case-insensitive); paths
// that no rename holds are left out.
RenamedPaths mapRenamedPaths(const QList<QPair<QString, QString>> &folderRenames,
                             const QStringList &paths,
                             const QStringList &noStagingPaths);

// ---- the file-written notice: writers of the program's own files call it after writing
// outside an editor so that the cloud sync sees the change. Callable from any thread; the
// installed function runs on the caller's thread, outside the lock.
void setFileWrittenHook(std::function<void(const QString &)> hook);
void notifyFileWritten(const QString &path);

} // namespace workspacefiles
