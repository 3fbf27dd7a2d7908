#include "app/core/coreregistration.h"

#include "app/core/pendingservices.h"
#include "app/runtime/powerguard.h"
#include "window/mainwindow.h"
#include "window/seams/windowcommands.h"

namespace coreregistration {

void registerAll()
{
    // The window asks; the application core, which owns the launcher and the tour, answers
    // through its wiring of these signals.
    windowcommands::add(WindowCommand::OpenLauncher, [](QWidget *window, ISeamHost &) {
        if (auto *w = qobject_cast<MainWindow *>(window))
            emit w->requestLauncher();
    });
    windowcommands::add(WindowCommand::WelcomeTour, [](QWidget *window, ISeamHost &) {
        if (auto *w = qobject_cast<MainWindow *>(window))
            emit w->requestWelcomeTour();
    });
    // Daily notes, captures and resurfacing: the window asks, the application core decides
    // where they go.
    windowcommands::add(WindowCommand::DailyNote, [](QWidget *window, ISeamHost &) {
        if (auto *w = qobject_cast<MainWindow *>(window))
            emit w->requestDailyNote();
    });
    windowcommands::add(WindowCommand::ResurfaceNote, [](QWidget *window, ISeamHost &) {
        if (auto *w = qobject_cast<MainWindow *>(window))
            emit w->requestResurfaceNote();
    });
    // The submenu is filled through populateOnThisDay; registering offers it.
    windowcommands::add(WindowCommand::PopulateOnThisDay, [](QWidget *, ISeamHost &) {});
    windowcommands::add(WindowCommand::QuickCapture, [](QWidget *window, ISeamHost &) {
        if (auto *w = qobject_cast<MainWindow *>(window))
            emit w->requestQuickCapture();
    });
    // The sticky notes manager belongs to the core, which connects these signals.
    windowcommands::add(WindowCommand::NewStickyNote, [](QWidget *window, ISeamHost &) {
        if (auto *w = qobject_cast<MainWindow *>(window))
            emit w->requestNewStickyNote();
    });
    windowcommands::add(WindowCommand::ToggleStickyNotes, [](QWidget *window, ISeamHost &) {
        if (auto *w = qobject_cast<MainWindow *>(window))
            emit w->requestToggleStickyNotes();
    });
    if (pendingservices::hasImageTab()) {
        windowcommands::add(WindowCommand::ScreenCapture, [](QWidget *window, ISeamHost &) {
            if (auto *w = qobject_cast<MainWindow *>(window))
                emit w->requestScreenCapture();
        });
    }
    // The "Energia" menu reads and sets the guard itself; run as a command it switches the
    // computer's keep-awake.
    windowcommands::add(WindowCommand::PowerGuard, [](QWidget *, ISeamHost &) {
        PowerGuard *guard = PowerGuard::instance();
        guard->setKeepAwake(!guard->keepAwake());
    });
}

} // namespace coreregistration
