#pragma once

#include "editors/markdown/calendar/calendarblock.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QPair>
#include <QString>
#include <QStringList>

// Lays a parsed calendar out for drawing: a month becomes a grid of weeks with event chips,
// a week or timetable becomes weekday columns and time rows under an all-day row, and a dated
// calendar can be listed as dated entries. A lane (0 to 2) tells overlapping or touching events
// apart; -1 is none. Only computes; drawing is the caller's business.
namespace calendarblock {

struct DayChip
{
    QString text;
    int firstDay = 0;
    int lastDay = 0;
    bool starts = false;
    bool ends = false;
    bool continues = false; // began earlier and this cell is the first of its week
    int lane = -1;
};

struct DayCell
{
    QDate date;
    bool inMonth = false;
    bool weekend = false;
    bool today = false;
    QList<DayChip> chips; // empty outside the month
};

struct MonthGrid
{
    QString title;
    QStringList headers; // 7 short weekday names from the first day of the week
    QList<QList<DayCell>> weeks;
};

struct WeekCell
{
    int lane = -1;
    QStringList lines; // labels of the entries that start here
};

struct WeekView
{
    QString title;
    QStringList headers;
    QList<QDate> dates; // invalid in a timetable
    QList<bool> weekend;
    QList<bool> today;
    QStringList rowLabels;
    bool hasAllDay = false;
    QList<WeekCell> allDay;
    QList<QList<WeekCell>> grid; // time rows, each one cell per column
};

struct Entry
{
    QDate from;
    QDate to;
    int start = -1;
    int end = -1;
    QString text;
};

MonthGrid monthGrid(const Calendar &calendar, const QLocale &locale, const QDate &today);
WeekView weekView(const Calendar &calendar, const QLocale &locale, const QDate &today);
// The dated entries of a month or a week of a date; a timetable has none.
QList<Entry> entries(const Calendar &calendar, const QLocale &locale);
QList<int> eventLanes(const QList<QPair<int, int>> &ranges);
QString monthTitle(const QLocale &locale, int year, int month);
QString weekTitle(const QLocale &locale, const QDate &first, const QDate &last);
QString dayName(const QLocale &locale, int weekday);
QString capitalizeFirst(const QString &text);

} // namespace calendarblock
