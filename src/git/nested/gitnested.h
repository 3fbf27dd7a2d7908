#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QObject;

// Small git questions that run their own short git process beside the version control
// engine: which paths are ignored or tracked, and the lines the program keeps in a folder's
// ".gitignore". Git runs without a shell and without taking its optional locks.
namespace gitnested {

// One path that git's check-ignore reports as ignored, as the request named it.
struct IgnoreHit
{
    QString path;
    QString source;
    int line = 0;
    QString pattern;
};

// The one anchored line the program writes for a path relative to the folder.
QByteArray ignoreLine(const QString &relativePath);
// Adds the lines of the paths not in the file yet; the file is replaced atomically.
bool appendToGitignore(const QString &folder, const QStringList &relativePaths);
// Removes every line that equals the path's line; false only when the file cannot be read
// or rewritten (the old file then stays).
bool removeFromGitignore(const QString &folder,
                         const QString &relativePath,
                         bool *changed = nullptr);

// The path relative to the repository root with "/" separators; empty outside it.
QString relativePath(const QString &root, const QString &path);
// True for relative paths the ignore requests leave out: the root, outside, ".git".
bool isOutsideRequest(const QString &relativePath);

using RunDone = std::function<void(bool ok, int exitCode, const QByteArray &output)>;
// Runs git in the folder in the background, bounded to 5 s; `done` is called at most once,
// and only while `context` exists.
void runGitAsync(const QString &folder,
                 const QStringList &arguments,
                 QObject *context,
                 RunDone done,
                 const QByteArray &input = QByteArray());

using IgnoreDone = std::function<void(bool ok, const QList<IgnoreHit> &hits)>;
void checkIgnoreAsync(const QString &repository,
                      const QStringList &relativePaths,
                      QObject *context,
                      IgnoreDone done);
// The NUL-separated records of "check-ignore -v -z"; re-including patterns are dropped.
QList<IgnoreHit> parseCheckIgnore(const QByteArray &output);

using TrackedDone = std::function<void(bool ok, const QStringList &tracked)>;
void trackedAsync(const QString &repository,
                  const QStringList &relativePaths,
                  QObject *context,
                  TrackedDone done);

} // namespace gitnested
