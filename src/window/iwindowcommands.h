#pragma once

#include <QList>
#include <QString>

class IEditTarget;
class QTabWidget;
class QWidget;

// The window operations that the shared window actions trigger. The main window implements
// it; each operation defaults to doing nothing.
class IWindowCommands
{
public:
    virtual ~IWindowCommands() = default;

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
    virtual IEditTarget *currentEditTarget() { return nullptr; }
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
    virtual void showStatusMessage(const QString &text, int timeoutMs)
    {
        (void)text;
        (void)timeoutMs;
    }
};
