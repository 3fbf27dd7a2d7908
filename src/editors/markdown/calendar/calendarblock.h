#pragma once

#include "editors/markdown/calendar/calendarwords.h"

#include <QDate>
#include <QList>
#include <QString>

// Calendar code blocks: a fenced block whose info string begins with "calendar" or
// "calendario" holds a small line language that describes one month with events on day numbers,
// or one week (of a date, or a timetable without dates) with entries on weekdays and times.
// Weekdays are 1 Monday to 7 Sunday; times are minutes after midnight. Reentrant.
namespace calendarblock {

enum Mode : int {
    Month = 0,
    WeekOfDate = 1,
    Timetable = 2,
};

enum Error : int {
    NoError = 0,
    NoHeader = 1,
    BadMonth = 2,
    NotUnderstood = 3,
    BadDay = 4,
    UnknownOption = 5,
    BadValue = 6,
    TooManyEntries = 7,
    BadDate = 8,
    BadTime = 9,
    OutsideHours = 10,
    DayLeftOut = 11,
    WeekOnlyOption = 12,
    WrongDayForm = 13,
    TooManyRows = 14,
};

constexpr int kMaxEntries = 200;
constexpr int kMaxRows = 96;

struct MonthEvent
{
    int firstDay = 0;
    int lastDay = 0;
    QString text;
};

struct WeekEntry
{
    QList<int> days;
    int start = -1; // -1 for an all-day entry
    int end = -1;   // -1 when no end is written
    QString text;
};

struct Calendar
{
    int mode = Month;
    int year = 0;
    int month = 0;
    QDate date; // the header date of a week calendar
    QString title;
    bool highlightToday = true;
    int weekStart = 0; // 0: the locale's first day of the week
    QList<MonthEvent> events;
    QList<int> days; // empty: all seven
    int dayStart = 480;
    int dayEnd = 1080;
    bool hoursGiven = false;
    int step = 60;
    QList<WeekEntry> weekEntries;
    int error = NoError;
    int errorLine = -1; // body line of the error, counted from 0
    QString errorDetail;
};

// The first problem ends the parse; the record keeps what was read before it.
Calendar parse(const QString &body);
bool isCalendarFence(const QString &info);

} // namespace calendarblock
