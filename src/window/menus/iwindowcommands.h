#pragma once

#include "window/seams/iseamhost.h"

#include <QColor>
#include <QList>
#include <QString>

class IEditTarget;
class PaneManager;
class QAction;
class QMenu;
class QTabWidget;
class QWidget;
class TextSurface;

// What a note page offers the word count: its source text, file path and headings.
struct NoteHeading
{
    int level = 1;
    QString title;
    int position = 0; // index in the text where the heading's line starts
};

struct NoteText
{
    bool isNote = false;
    bool hasSourceEditor = false;
    QString text;
    QString path;
    int headingIndex = -1; // the heading that holds the caret, -1 before the first
    QList<NoteHeading> headings;
};

// The window operations that the shared window actions, the menus, the activity bar and the
// status bar trigger or read, beside those the seams offer. The main window implements it; each
// operation defaults to doing nothing or to the plain answer given.
class IWindowCommands : public ISeamHost
{
public:
    virtual void printCurrent() {}
    // False when nothing was saved.
    virtual bool saveCurrent() { return false; }
    virtual bool saveCurrentAs() { return false; }
    // Saves a page with unsaved changes and a file on disk; false only when a write failed.
    virtual bool autosaveTab(QWidget *page, bool force)
    {
        (void)page;
        (void)force;
        return true;
    }
    virtual QList<QTabWidget *> allTabWidgets() { return {}; }
    virtual void closeCurrentTab() {}
    virtual bool closeAllTabs(bool closingAll)
    {
        (void)closingAll;
        return true;
    }
    virtual void reopenClosedTab() {}
    virtual void toggleZenMode() {}
    virtual void setZenMode(bool on) { (void)on; }
    virtual void showFindBar() {}
    virtual void showReplaceBar() {}
    virtual void findNextInFile() {}
    virtual void findPrevInFile() {}
    virtual void showFindDialog(const QString &seed) { (void)seed; }
    virtual void zoomInCurrent() {}
    virtual void zoomOutCurrent() {}
    virtual void zoomResetCurrent() {}
    virtual void toggleWrapCurrent(bool on) { (void)on; }
    virtual void toggleWhitespaceCurrent(bool on) { (void)on; }
    virtual void toggleIndentGuidesCurrent(bool on) { (void)on; }
    virtual void foldAllCurrent() {}
    virtual void unfoldAllCurrent() {}
    virtual void setScrollSync(bool on) { (void)on; }
    virtual void setHScrollSync(bool on) { (void)on; }
    // The root of the window's workspace configuration; empty while no folder is open.
    virtual QString workspaceConfigRoot() const { return QString(); }
    virtual QColor workspaceColor() const { return QColor(); }

    // Operations of the menus that take an argument.
    virtual void newCodeFile(const QString &suffix) { (void)suffix; }
    virtual QMenu *convertMenu() { return nullptr; }
    // Markdown headings and emphasis for the current note or Markdown code file.
    virtual QMenu *markdownMenu() { return nullptr; }
    virtual QMenu *projectTasksMenu() { return nullptr; }
    // The run menu that the code tabs' run buttons open.
    virtual QMenu *editorRunMenu() { return nullptr; }
    virtual void fillExportNoteMenu(QMenu *menu) { (void)menu; }
    virtual void fillLanguageServerMenu(QMenu *menu) { (void)menu; }
    virtual void fillTerminalMenu(QMenu *menu) { (void)menu; }
    virtual void populateOnThisDay(QMenu *menu) { (void)menu; }
    virtual void refreshAiCliEntries(QMenu *menu, QAction *before)
    {
        (void)menu;
        (void)before;
    }
    virtual void fillRecentFoldersMenu(QMenu *menu) { (void)menu; }
    virtual void fillRecentFilesMenu(QMenu *menu) { (void)menu; }
    virtual QAction *blameAction() { return nullptr; }
    virtual bool canFoldHeadings() { return false; }
    virtual bool macroRecording() const { return false; }
    virtual bool isExplorerWindow() const { return false; }
    virtual bool isExplorerWindowOpen() const { return false; }
    virtual int savedExplorerTabCount() const { return 0; }
    // Whether the global hotkey Ctrl+Alt+letter was registered.
    virtual bool hotkeyRegistered(QChar letter) const;
    // The process-wide keep-awake guard's two switches.
    virtual bool keepAwake() const;
    virtual void setKeepAwake(bool on);
    virtual bool keepDisplayOn() const;
    virtual void setKeepDisplayOn(bool on);
    virtual bool aiEnabledForFolder() const { return false; }
    virtual bool currentTabHasRecording() { return false; }
    virtual void openWhatsNew(const QString &version) { (void)version; }

    // The grid and the current tab, for the layout menu, the split button and the status bar.
    virtual PaneManager *layoutPanes() { return nullptr; }
    virtual QTabWidget *activeTabWidget() const { return nullptr; }
    virtual QList<QTabWidget *> paneTabWidgets() { return {}; }
    // The text surface of the current page; by default the page itself or its code editor.
    virtual TextSurface *currentTextSurface();
    virtual QString currentKindLabel() { return QString(); }
    virtual void changeFileType(const QString &extension) { (void)extension; }
    virtual NoteText currentNoteText() { return {}; }
};
