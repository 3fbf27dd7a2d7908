#pragma once

#include <QList>
#include <QObject>
#include <QRect>
#include <QString>

class QTimer;
class StickyNoteWidget;

namespace stickynotes {
struct Note;
}

// Owns every desktop sticky note of the process: restores them from the "stickyNotes" setting,
// saves them 600 ms after the last change, makes new notes in cycling colours at cascading
// positions, shows or hides them all, and keeps them on a visible screen when a monitor goes.
class StickyNotesManager : public QObject
{
    Q_OBJECT

public:
    explicit StickyNotesManager(QObject *parent = nullptr);
    ~StickyNotesManager() override;

    void load();
    void save();
    // Writes a pending delayed save now.
    void flush();
    bool visible() const { return m_visible; }
    QList<StickyNoteWidget *> widgets() const { return m_widgets; }
    bool savePending() const;

    // The rectangle a note gets on the given screen areas (first largest overlap wins); a note
    // on no screen is centred on the fallback area.
    static QRect fitRect(const QRect &desired, const QList<QRect> &screens, const QRect &fallback);

signals:
    void sendToDailyRequested(const QString &id, const QString &text);
    void visibilityChanged(bool visible);

public slots:
    void newNote();
    void toggleVisible();
    void setAllVisible(bool on);
    void removeNote(const QString &id);

private:
    StickyNoteWidget *createWidget(const stickynotes::Note &note, bool show);
    void connectWidget(StickyNoteWidget *widget);
    StickyNoteWidget *widgetFor(const QString &id) const;
    static void fitToScreens(StickyNoteWidget *widget, const QRect &desired);

    QList<StickyNoteWidget *> m_widgets;
    bool m_visible = true;
    QTimer *m_saveTimer = nullptr;
    int m_newCount = 0;
};
