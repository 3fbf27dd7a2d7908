#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

class QTabWidget;
class QWidget;

// What MemoryController needs of its window and of the pages in the window's tabs. The window
// implements it by asking each page's own interfaces (IFileTab, the code editor, the note
// view, the canvas); the controller never looks inside a page itself.
class MemoryHost
{
public:
    enum class PageKind {
        Other,
        Code,        // a code editor tab
        Note,        // a Markdown note tab
        Canvas,      // a canvas tab
        LargeFile,   // the large-file editor
        HttpTest,    // an HTTP test
        Notebook,    // a notebook of blocks
        Placeholder, // a released tab waiting to be rebuilt
    };

    virtual ~MemoryHost() = default;

    // ---- the window
    // Parent of the boxes and owner of the watcher and the timers.
    virtual QWidget *hostWindow() = 0;
    // The tab widget of every pane, in pane order.
    virtual QList<QTabWidget *> allTabWidgets() = 0;
    virtual void showStatus(const QString &text, int timeoutMs) = 0;
    // Version control refreshes its marks for a file whose tab was reloaded or merged.
    virtual void notifyReloaded(const QString &path) { Q_UNUSED(path) }
    virtual void runAfterSaveHooks(const QString &path, bool explicitSave)
    {
        Q_UNUSED(path)
        Q_UNUSED(explicitSave)
    }
    // Closes, without saving, every tab whose file is the path or lies under it.
    virtual void closeTabsUnder(const QString &path) = 0;
    // Opens a comparison tab in the main pane and makes it current.
    virtual void openDiff(const QString &leftText,
                          const QString &leftLabel,
                          const QString &rightText,
                          const QString &rightLabel)
        = 0;
    virtual bool isPinned(QTabWidget *tabs, int index)
    {
        Q_UNUSED(tabs)
        Q_UNUSED(index)
        return false;
    }
    // The file a page stands for when it is released ("orvelle://graph" for the graph tab).
    virtual QString documentPathOf(QWidget *page) { return filePathOf(page); }
    // Whether the feature group that opens such files is switched on.
    virtual bool featureEnabledFor(const QString &path)
    {
        Q_UNUSED(path)
        return true;
    }
    // Puts a placeholder for `key` in place of the page at `index` with the tab widget's signals
    // blocked, keeping the tab's text, tooltip, path, preview mark and colour and the current
    // tab; the placeholder rebuilds the view with `viewState`. Returns the placeholder, or null
    // when the page was left in place. The controller deletes the old page.
    virtual QWidget *
    releasePage(QTabWidget *tabs, int index, const QString &key, const QJsonObject &viewState)
    {
        Q_UNUSED(tabs)
        Q_UNUSED(index)
        Q_UNUSED(key)
        Q_UNUSED(viewState)
        return nullptr;
    }

    // ---- every page
    virtual PageKind kindOf(QWidget *page) = 0;
    // The page's file through IFileTab; empty for a page without one.
    virtual QString filePathOf(QWidget *page) = 0;
    virtual bool isModified(QWidget *page) = 0;
    virtual void setModified(QWidget *page, bool modified) = 0;
    // Writes the page's file (a notebook writes all its files). A successful save of a text tab
    // also makes the written text the page's remembered disk text.
    virtual bool save(QWidget *page, QString *error) = 0;
    virtual bool keepLoaded(QWidget *page)
    {
        Q_UNUSED(page)
        return false;
    }
    virtual QJsonObject viewState(QWidget *page)
    {
        Q_UNUSED(page)
        return {};
    }
    virtual void applyViewState(QWidget *page, const QJsonObject &state)
    {
        Q_UNUSED(page)
        Q_UNUSED(state)
    }
    // The widget below which the conflict bar goes in the page's box layout; null for the top.
    virtual QWidget *editorWidgetOf(QWidget *page)
    {
        Q_UNUSED(page)
        return nullptr;
    }
    // An HTTP test that cannot be written without the folder's pass phrase (it tells the user).
    virtual bool quietSaveRefused(QWidget *page)
    {
        Q_UNUSED(page)
        return false;
    }

    // ---- text tabs (code and note) and canvases
    // The page's text now: the editor's text, the note's Markdown, the canvas as JSON Canvas.
    virtual QString currentText(QWidget *page) = 0;
    // The text the page last loaded from or wrote to its file.
    virtual QString diskText(QWidget *page) = 0;
    virtual void setDiskText(QWidget *page, const QString &text) = 0;
    // The QStringConverter::Encoding the page reads and writes its file with.
    virtual int encodingOf(QWidget *page) = 0;
    // Reads the file into the page anew; the remembered disk text becomes what was read.
    // A canvas keeps its own view state; for text tabs the controller restores it.
    virtual bool reloadFromDisk(QWidget *page) = 0;
    // Replaces the whole text as one undoable step, keeping caret and scroll position.
    virtual void applyMergedText(QWidget *page, const QString &text) = 0;
    // A code editor that follows its file read-only.
    virtual bool isMonitoring(QWidget *page)
    {
        Q_UNUSED(page)
        return false;
    }
    // A note whose formatted editor is in the middle of a block edit.
    virtual bool isBlockEditing(QWidget *page)
    {
        Q_UNUSED(page)
        return false;
    }

    // ---- canvases
    // The bytes the canvas last read from or wrote to its file.
    virtual QByteArray canvasDiskBytes(QWidget *page)
    {
        Q_UNUSED(page)
        return {};
    }
    virtual bool isEditingInPlace(QWidget *page)
    {
        Q_UNUSED(page)
        return false;
    }
    virtual void commitEdit(QWidget *page) { Q_UNUSED(page) }
};
