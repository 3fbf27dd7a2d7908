#pragma once

#include "window/seams/windowcommand.h"

#include <QString>

#include <functional>

class IEditTarget;
class QUrl;
class QWidget;
namespace lint {
struct Diagnostic;
}
template<typename T>
class QList;

// What a subsystem that plugs into the window through the seams may ask of that window: the
// window's operations, its current tab, its status line and the actions on a file that a view
// offers. The window's command interface derives from it; each operation defaults to doing
// nothing or to the plain answer given.
class ISeamHost
{
public:
    virtual ~ISeamHost() = default;

    // Whether the window offers the operation; its menu entries show only then.
    virtual bool hasCommand(WindowCommand command) const
    {
        (void)command;
        return false;
    }
    virtual void runCommand(WindowCommand command) { (void)command; }

    virtual QWidget *currentTabPage() const { return nullptr; }
    // The text editor of the current tab (undo, paste, ...); null when the tab has none.
    virtual IEditTarget *currentEditTarget() { return nullptr; }
    // Makes the page the current tab of its pane; false when no pane holds it.
    virtual bool activatePage(QWidget *page)
    {
        (void)page;
        return false;
    }
    // Opens the registered sidebar page with this id (sidebarpages.h), building its panel
    // first; false when the window shows no such page.
    virtual bool showSidebarPage(const QString &id)
    {
        (void)id;
        return false;
    }
    virtual void showStatusMessage(const QString &text, int timeoutMs)
    {
        (void)text;
        (void)timeoutMs;
    }
    // A red alert with a short alternative text; by default a plain message.
    virtual void showStatusAlert(const QString &text, int timeoutMs, const QString &shortText)
    {
        (void)shortText;
        showStatusMessage(text, timeoutMs);
    }

    // Offers to set up an external tool (0 formatter, 1 linter) for a file suffix and calls
    // `after` once one is configured; false when the window has no set-up to offer.
    virtual bool offerToolSetup(int kind, const QString &suffix, std::function<void()> after)
    {
        (void)kind;
        (void)suffix;
        (void)after;
        return false;
    }

    // Shows a file's findings of a linter or formatter in the window's problems panel.
    virtual void showProblems(const QString &path, const QList<lint::Diagnostic> &diagnostics)
    {
        (void)path;
        (void)diagnostics;
    }

    // What a file's view asks the window to do with its file.
    virtual void openAsText(const QString &path) { (void)path; }
    virtual void runExecutable(const QString &path, bool asAdmin)
    {
        (void)path;
        (void)asAdmin;
    }
    virtual void openExternally(const QString &path) { (void)path; }
    virtual void revealInExplorer(const QString &path) { (void)path; }

    // Where the actions of the activity center's messages go.
    virtual void showUnreadDocs(const QString &folder) { (void)folder; }
    virtual void handleAppAction(const QString &action) { (void)action; }
    virtual void openAppLink(const QUrl &link) { (void)link; }
};
