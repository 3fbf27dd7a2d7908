#pragma once

#include <QDate>
#include <QIcon>
#include <QString>

#include <functional>

class MainWindow;
class QMenu;

// The application-wide operations that the tray menu, the global hotkeys and the launcher
// offer and that other parts of the program provide: each subsystem sets its entries when
// it starts. An empty entry is an operation this build does not have; its menu entry, button
// or hotkey is left out, never shown doing nothing.
struct AppOperations
{
    // Today's (or another day's) note; origin may be null.
    std::function<void(const QDate &day, MainWindow *origin)> openDailyNoteOn;
    std::function<void(MainWindow *origin)> showQuickCapture;
    std::function<void(const QDate &presetDue, MainWindow *origin)> showQuickTask;
    std::function<void()> showCalendar;
    std::function<void()> captureScreenRegion;
    std::function<void()> showAudioRecorder;
    std::function<void()> toggleQuickAudioRecord;
    std::function<void()> resurfaceRandomNote;
    // Fills the "Neste dia" submenu each time it opens.
    std::function<void(QMenu *menu)> populateOnThisDayMenu;
    std::function<void()> showAiSessions;
    std::function<void()> showAiChat;
    std::function<void()> openCloneWizard;

    // The desktop sticky notes, while their manager exists.
    std::function<void()> newStickyNote;
    std::function<bool()> stickyNotesVisible;
    std::function<void(bool visible)> setStickyNotesVisible;

    // A window whose AI command-line session a notice named: focus its terminal and review the
    // session's changes.
    std::function<void(MainWindow *window)> reviewAiSessionOf;

    // The cloud sync, while it has linked folders: the tray's summary (state 0 none, 1 waiting,
    // 2 up to date, 3 syncing, 4 folders in error, 5 paused, 6 offline, 7 stopped, with the line
    // "Orvelle Sync: ..."), its submenu and the alert badge of the tray icon.
    struct SyncSummary
    {
        int state = 0;
        QString line;
    };
    std::function<SyncSummary()> syncSummary;
    std::function<void(QMenu *trayMenu)> addSyncTrayMenu;
    std::function<QIcon(const QIcon &icon, bool alert)> syncBadgedIcon;

    bool hasStickyNotes() const
    {
        return newStickyNote && stickyNotesVisible && setStickyNotesVisible;
    }
};
