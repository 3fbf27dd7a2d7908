#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

class INoteCreationHost;
class QWidget;

// The one object through which a window creates notes and files: safe unique names, notes
// from the folder's template, and what happens right after creation (inline rename, the
// untouched state, discarding an untouched new file when its tab closes, with an undo
// button). It keeps no state of its own: the tables live in the window. GUI thread only.
class NoteCreationController : public QObject
{
    Q_OBJECT

public:
    explicit NoteCreationController(INoteCreationHost *host);

    void newNote();
    void newFile();
    void newCodeFile(const QString &suffix);
    // "<base> NN<.suffix>" in the folder (the target folder when empty); the path, or empty
    // after a message.
    QString createNewEntry(const QString &baseName,
                           const QString &suffix,
                           const QByteArray &content,
                           bool asFolder,
                           const QString &folder = QString());
    QString createNoteWithTitle(const QString &title);
    QString createNoteFromTemplate(const QString &titleOrName,
                                   const QString &templateName,
                                   const QString &templateText,
                                   bool named,
                                   const QString &folder = QString());
    // The target folder, or the workspace root when that is the templates folder.
    QString templateNoteFolder() const;

    void openAndRenameInline(const QString &path);
    void revealAndRename(const QString &path);
    void trackBornFile(const QString &path);
    void forgetBornFile(QWidget *page);
    void discardBornFile(const QString &path, const QByteArray &bytes);

    // The title rule: the nine characters a file name cannot hold become "-".
    static QString cleanTitle(const QString &title);
    // "<base> NN<ext>" with at least two digits.
    static QString numberedName(const QString &base, int counter, const QString &extension);

    // Seam for the database connections: told of a discarded SQL script so that it leaves
    // the script lists that name it. Empty until that subsystem installs it.
    static void setScriptDiscardedHook(std::function<void(const QString &path)> hook);

private:
    QString createTitledFile(const QString &folder, const QString &cleanedTitle);
    void showUndoButton(const QString &path, const QByteArray &bytes);
    void startTreeRename(const QString &path);

    INoteCreationHost *m_host;
};
