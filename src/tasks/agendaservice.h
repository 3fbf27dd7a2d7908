#pragma once

#include "tasks/agendaboards.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>

class QTimer;

namespace agenda {

// One dated entry of a "calendar" block in a note.
struct Event
{
    QString text;
    QDate date;
    QDate endDate;        // equal to date, or invalid, for a one-day entry
    int startMinute = -1; // minutes after midnight; -1 without a time
    int endMinute = -1;
    QString notePath;
    int line = 0; // 1-based
    QString workspaceName;
    QString workspacePath;
};

// With a valid start: the day is the start (no end) or lies from start to end; without one,
// the day is the end, else the due day.
bool cardCoversDay(const QDate &start, const QDate &end, const QDate &due, const QDate &day);

} // namespace agenda

// The process-wide agenda: the task boards and the calendar entries of the workspaces, as
// last collected. Readers keep a guarded pointer and follow `changed`.
//
// Stand-in: the background collection does not exist yet. The lists change only through
// publish(), so they stay empty in the program until the collecting service replaces this.
class AgendaService : public QObject
{
    Q_OBJECT

public:
    explicit AgendaService(QObject *parent = nullptr);

    const QList<agenda::Board> &boards() const { return m_boards; }
    const QList<agenda::Event> &events() const { return m_events; }

    // A burst of calls gives one pass 1500 ms after the last.
    void scheduleRefresh();
    int refreshRequests() const { return m_requests; }

    // Replaces the lists and reports the change.
    void publish(const QList<agenda::Board> &boards, const QList<agenda::Event> &events);

signals:
    void changed();

private:
    void refresh();

    QList<agenda::Board> m_boards;
    QList<agenda::Event> m_events;
    QTimer *m_debounce = nullptr;
    int m_requests = 0;
};
