#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <functional>

class NoteCreationController;
class QMainWindow;
class QWidget;

// The template and time a note was made from, kept while its name may still change.
struct BornTemplate
{
    QString templateName;
    QDateTime created;
};

// What note creation needs of its window. The main window implements it; the tables it
// hands out are the window's own and live as long as the window.
class INoteCreationHost
{
public:
    // Called with a new path and a completion callback; true when a side panel takes over
    // the naming and later calls the callback with the final path ("" when the file is gone).
    using InlineRenameHandler
        = std::function<bool(const QString &path, std::function<void(const QString &)> done)>;

    virtual ~INoteCreationHost() = default;

    // The window itself: parent of the controller, of its buttons and of its timers.
    virtual QMainWindow *creationWindow() = 0;
    virtual QString workspaceRoot() const = 0;
    // The folder new files go to: the folder a side panel's menu names, else the tree's
    // selection (a file gives its folder), else the workspace root.
    virtual QString targetFolder() const = 0;
    // Mode 0: a regular tab.
    virtual void openInTab(const QString &path, int mode) = 0;
    virtual void showExplorerHome() = 0;
    virtual void selectInTree(const QString &path) = 0;
    // Starts the tree's inline editor on its current item.
    virtual void renameSelectedInline() = 0;
    virtual void refreshGitStatus() = 0;
    virtual void showStatus(const QString &text, int milliseconds) = 0;
    // The pages of the window's main tab area, in order.
    virtual QList<QWidget *> mainTabPages() const = 0;
    // The code editor a tab page shows, or null.
    virtual QWidget *codeEditorOf(QWidget *page) const = 0;
    virtual InlineRenameHandler inlineRenameHandler() const = 0;
    virtual void setFocusEditorAfterRename(bool on) = 0;
    // Untouched new files: their path key and the bytes they were created with.
    virtual QHash<QString, QByteArray> &bornFiles() = 0;
    // Notes made from a template, by path key.
    virtual QHash<QString, BornTemplate> &bornFromTemplate() = 0;
    // The window's controller, created when missing.
    virtual NoteCreationController *noteCreation() = 0;
};
