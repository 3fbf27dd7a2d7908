#pragma once

#include <functional>

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QWindow>

class QFileInfo;
class QMimeData;

// The system shell's file services: the file clipboard shared with the file manager,
// transfer plans, copies and moves, and the open / open with / reveal verbs. On Linux
// the clipboard carries "text/uri-list" plus "x-special/gnome-copied-files", the verbs
// go through QDesktopServices and the freedesktop D-Bus services. GUI thread only.
namespace shell {

struct Transfer
{
    QString source; // absolute path
    QString target; // absolute path it will have
};

// Clipboard.
void copyFilesToClipboard(const QStringList &paths, bool cut, WId window = 0);
// The files on the clipboard, in order; `cut` tells whether the file manager cut them.
QStringList readClipboardFiles(WId window = 0, bool *cut = nullptr);
bool clipboardHasFiles();
// The clipboard's data when at least one of its URLs is a local file, else null.
const QMimeData *clipboardFileData();
// The MIME data of a file list (also used for drags).
QMimeData *fileListMimeData(const QStringList &paths, bool cut);
// The files of MIME data and whether they were cut.
QStringList filesFromMimeData(const QMimeData *data, bool *cut = nullptr);

// Planning.
QStringList conflictingSources(const QStringList &sources, const QString &destination);
QString
uniqueTargetPath(const QString &destination, const QFileInfo &source, const QStringList &reserved);
QList<Transfer> planTransfers(const QStringList &sources, const QString &destination, bool replace);
QStringList droppableSources(const QList<QUrl> &urls, const QString &destination);

// Transfers. A failed item leaves its source where it was.
bool transferPairs(const QList<Transfer> &plan, bool move, bool noConfirmation, WId window = 0);
bool transferInto(const QStringList &sources,
                  const QString &destination,
                  bool move,
                  WId window = 0);

// Verbs.
void execute(WId window, const QString &path, const QString &verb);
void open(WId window, const QString &path);
// Opens the file in the desktop's default program; `done` is called on the GUI thread with
// false and the reason when no program could open it (xdg-open missing or without a method).
void openDefault(const QString &path, std::function<void(bool ok, const QString &error)> done);
void openWith(WId window, const QString &path);
// Starts an executable file; false when the file cannot be run (no execute bit) or,
// on Linux, when asked to run it as administrator.
bool run(WId window, const QString &path, bool asAdministrator);
void showProperties(WId window, const QString &path);
void revealInExplorer(const QString &path);

} // namespace shell
