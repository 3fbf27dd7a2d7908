#pragma once

#include "tasks/agendaservice.h"

#include <QCalendarWidget>
#include <QColor>
#include <QHash>
#include <QList>
#include <QSet>

// The month grid of days: a disc for the selected day, a ring for today and up to three
// coloured dots (and a plus for more) for what falls on each day.
class CalendarDayGrid : public QCalendarWidget
{
    Q_OBJECT

public:
    explicit CalendarDayGrid(QWidget *parent = nullptr);

    // Board tasks over their span (or due day) in their status colour, dated note tasks and
    // calendar entries in grey; at most four colours a day.
    void setAgendaData(const QList<agenda::Board> &boards,
                       const QList<QDate> &taskDates,
                       const QList<agenda::Event> &events);
    QList<QColor> marksOn(const QDate &day) const { return m_marks.value(day); }
    bool hasDailyNote(const QDate &day) const { return m_dailyDays.contains(day); }

    // Looks, off the GUI thread, for the daily notes of the 42 days shown.
    void refreshDailyNotes();

protected:
    void paintCell(QPainter *painter, const QRect &rect, QDate date) const override;

private:
    void applyDailyNotes(qint64 generation, const QSet<QDate> &days);

    QHash<QDate, QList<QColor>> m_marks;
    QSet<QDate> m_dailyDays;
    qint64 m_requested = 0; // only the newest lookup is applied
    qint64 m_applied = 0;
};
