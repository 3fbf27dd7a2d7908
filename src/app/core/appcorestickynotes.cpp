// The desktop sticky notes: AppCore's side of the sticky notes manager.

#include "app/core/appcore.h"

#include "app/config/appconfig.h"
#include "capture/stickynotes/stickynotesmanager.h"
#include "window/mainwindow.h"

void AppCore::startStickyNotes()
{
    if (m_stickyNotes || !AppConfig::instance().featureStickyNotes)
        return;
    m_stickyNotes = new StickyNotesManager(this);
    StickyNotesManager *notes = m_stickyNotes;
    connect(notes,
            &StickyNotesManager::sendToDailyRequested,
            this,
            [this, notes](const QString &id, const QString &text) {
                if (sendStickyToDailyNote(text))
                    notes->removeNote(id);
            });
    notes->load();
    m_operations.newStickyNote = [notes] {
        notes->newNote();
    };
    m_operations.stickyNotesVisible = [notes] {
        return notes->visible();
    };
    m_operations.setStickyNotesVisible = [notes](bool on) {
        notes->setAllVisible(on);
    };
}

void AppCore::wireStickyWindow(MainWindow *w)
{
    // Windows opened before the tray start reach the manager made by it; without a tray the
    // window's entries make it, so they never do nothing.
    connect(w, &MainWindow::requestNewStickyNote, this, [this] {
        startStickyNotes();
        if (m_stickyNotes)
            m_stickyNotes->newNote();
    });
    connect(w, &MainWindow::requestToggleStickyNotes, this, [this] {
        startStickyNotes();
        if (m_stickyNotes)
            m_stickyNotes->toggleVisible();
    });
}
