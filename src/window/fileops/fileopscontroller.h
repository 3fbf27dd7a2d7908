#pragma once

#include "app/files/linkrewrite.h"

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include <functional>

class GitUiController;
class QMenu;
class QWidget;

// A window's file operations after the tree changed files: wiki links that follow renamed
// notes (one question per batch of renames) and sending items to the trash. GUI thread only;
// one per window, owned by the window.
class FileOpsController : public QObject
{
    Q_OBJECT

public:
    using LinkRename = linkrewrite::LinkRename;

    // What the controller needs of its window.
    struct Hooks
    {
        std::function<QString()> rootPath;
        // True when the path is open in a tab with unsaved changes.
        std::function<bool(const QString &)> hasUnsavedTab;
        // A note view showing the path loads it again from disk.
        std::function<void(const QString &)> reloadNote;
        // An unmodified tab of any kind showing the path loads it again from disk.
        std::function<void(const QString &)> reloadTab;
        std::function<void(const QString &, int)> showStatus;
        // Called once per handled link scan with the number of notes rewritten.
        std::function<void(int)> linksRewritten;
        // Closes the tabs of the path and of the files under it.
        std::function<void(const QString &)> closeTabsUnder;
        // A file or folder moved by a paste: tabs and links follow it.
        std::function<void(const QString &, const QString &)> pathMoved;
        // True when a tab of the window shows the path.
        std::function<bool(const QString &)> isOpen;
        // The version-control colours of the tree are asked again.
        std::function<void()> refreshGitStatus;
        QWidget *dialogParent = nullptr;
    };

    FileOpsController(const Hooks &hooks, QObject *parent);

    // Adds a renamed note to the batch of link rewrites of this turn of the event loop.
    void queueLinkRename(const QString &oldPath, const QString &newPath);
    void flushLinkRenames();
    void pumpLinkScans();
    // The GUI-thread end of a link scan: the question and the rewrite.
    void applyLinkRename(const QList<LinkRename> &renames, const QStringList &candidates);

    // Canvases that show a renamed file or link to a renamed note are rewritten in the
    // background search's wake, without a question.
    void updateCanvasesAfterRename(const QString &oldPath, const QString &newPath);
    // The canvases under the root (the first 2000 found) that the rename changes.
    static QStringList quadrosDoRename(const QString &root,
                                       const QString &oldRel,
                                       const QString &newRel,
                                       const QList<LinkRename> &renames);
    // The GUI-thread end of the search; returns the number of canvases written.
    int applyCanvasRename(const QString &root,
                          const QString &oldRel,
                          const QString &newRel,
                          const QList<LinkRename> &renames,
                          const QStringList &canvases);

    // What re-keying protected items did.
    struct RekeyResult
    {
        int rekeyed = 0;
        QStringList openInTab;
        QStringList failed;
        int noTargetPhrase = 0;
    };
    using RekeyPairs = QList<QPair<QString, QString>>;
    using PhrasePrompt = std::function<QString(const QString &fileName)>;
    // Re-encrypts protected items that arrived in a folder protected with another pass
    // phrase. Empty until the protection of folders exists; nothing is re-keyed then.
    static std::function<RekeyResult(const RekeyPairs &, const PhrasePrompt &)> &rekeyMoved();
    // Pairs each destination with its source and re-keys what needs it; the user hears of
    // what could not be re-encrypted.
    void rekeyAfterTransfer(const QStringList &sources,
                            const QString &folder,
                            const QStringList &destinations);
    static RekeyPairs transferPairs(const QStringList &sources,
                                    const QString &folder,
                                    const QStringList &destinations);

    // Moves the items to the trash; items the trash refuses may be deleted for good after
    // a question. Returns the paths that are gone.
    QStringList trashPaths(const QStringList &paths);

    // True for the program's own formats, whose extension declares the content.
    static bool isOwnFormatPath(const QString &path);
    // The guard before an in-place rename: changing an own format's extension is refused
    // while the file is open and asked otherwise.
    bool confirmRename(const QString &oldPath, const QString &newName);
    // Answers the guard's question; replaceable in tests.
    std::function<bool(const QString &text)> askRename;

    // The files on the system clipboard, to be pasted as copies or, after a cut, moved.
    void copyToClipboard(const QStringList &paths, bool cut);
    // Pastes the clipboard's files into the folder; false when nothing was pasted.
    bool pasteInto(const QString &folder);
    // Copies each item beside itself under the next free numbered name.
    QStringList duplicatePaths(const QStringList &paths);

    using RenamePairs = QList<QPair<QString, QString>>;
    // The batch rename dialog for the folder; what it renamed is reported as renames, and a
    // status-bar button offers to undo the batch for a while.
    void openBatchRename(const QString &folder, const QStringList &preselected);
    // Puts the batch's names back, all or none; `button` is the status-bar button to remove.
    void undoBatchRename(const RenamePairs &pairs, QWidget *button);
    void openMergeFiles(const QString &folder, const QStringList &preselected);
    void openSplitFile(const QString &path);

    // The git-ignore entries of the tree menu's Git sub-menu. They stay hidden until git
    // said which of the selected paths it ignores; the sub-menu shows once one of them has
    // something to offer, or at once when `separatorFirst` (it holds other entries).
    static void addGitIgnoreItems(QMenu *gitMenu,
                                  GitUiController *git,
                                  const QStringList &selection,
                                  bool separatorFirst);

    // 0: new names, 1: overwrite, -1: cancelled. Replaceable in tests.
    std::function<int(const QStringList &collisions, bool sameFolder)> askPasteConflict;

private:
    void refreshGitStatus();
    int askPasteConflictBox(const QStringList &collisions, bool sameFolder);

    struct LinkScanJob
    {
        QString root;
        QList<LinkRename> renames;
    };

    Hooks m_hooks;
    QList<LinkRename> m_pendingRenames;
    QString m_pendingRoot;
    QList<LinkScanJob> m_jobs;
    bool m_scanRunning = false;
};
