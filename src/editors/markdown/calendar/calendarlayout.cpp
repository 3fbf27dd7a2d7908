#include "editors/markdown/calendar/calendarlayout.h"

#include "editors/markdown/calendar/timefmt.h"

#include <algorithm>
#include <numeric>

namespace calendarblock {

namespace {

enum class TitleStyle { Cjk, Korean, Iberian, Other };

TitleStyle titleStyle(const QLocale &locale)
{
    switch (locale.language()) {
    case QLocale::Chinese:
    case QLocale::Japanese:
        return TitleStyle::Cjk;
    case QLocale::Korean:
        return TitleStyle::Korean;
    case QLocale::Portuguese:
    case QLocale::Spanish:
        return TitleStyle::Iberian;
    default:
        return TitleStyle::Other;
    }
}

QString monthName(const QLocale &locale, int month)
{
    return capitalizeFirst(locale.standaloneMonthName(month, QLocale::LongFormat));
}

int firstDayOf(const Calendar &calendar, const QLocale &locale)
{
    if (calendar.weekStart >= 1 && calendar.weekStart <= 7)
        return calendar.weekStart;
    return int(locale.firstDayOfWeek());
}

bool isWeekend(const QLocale &locale, int weekday)
{
    return !locale.weekdays().contains(Qt::DayOfWeek(weekday));
}

// Indexes ordered by a key, equal keys in list order.
template<typename Key>
QList<int> stableOrder(int count, Key key)
{
    QList<int> order(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return key(a) < key(b); });
    return order;
}

} // namespace

QString capitalizeFirst(const QString &text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1);
}

QString dayName(const QLocale &locale, int weekday)
{
    QString name = locale.standaloneDayName(weekday, QLocale::ShortFormat);
    if (name.endsWith(QLatin1Char('.')))
        name.chop(1);
    return capitalizeFirst(name);
}

QString monthTitle(const QLocale &locale, int year, int month)
{
    const QString y = QString::number(year);
    const QString m = QString::number(month);
    switch (titleStyle(locale)) {
    case TitleStyle::Cjk:
        return y + QChar(0x5E74) + m + QChar(0x6708);
    case TitleStyle::Korean:
        return y + QChar(0xB144) + QLatin1Char(' ') + m + QChar(0xC6D4);
    case TitleStyle::Iberian:
        return monthName(locale, month) + QStringLiteral(" de ") + y;
    case TitleStyle::Other:
        break;
    }
    return monthName(locale, month) + QLatin1Char(' ') + y;
}

QString weekTitle(const QLocale &locale, const QDate &first, const QDate &last)
{
    if (!first.isValid() || !last.isValid())
        return {};
    if (first.year() == last.year() && first.month() == last.month())
        return monthTitle(locale, first.year(), first.month());
    const QChar dash(0x2013);
    if (first.year() == last.year()) {
        const QString y = QString::number(first.year());
        const QString m1 = QString::number(first.month());
        const QString m2 = QString::number(last.month());
        switch (titleStyle(locale)) {
        case TitleStyle::Cjk:
            return y + QChar(0x5E74) + m1 + QChar(0x6708) + dash + m2 + QChar(0x6708);
        case TitleStyle::Korean:
            return y + QChar(0xB144) + QLatin1Char(' ') + m1 + QChar(0xC6D4) + dash + m2
                   + QChar(0xC6D4);
        case TitleStyle::Iberian:
            return monthName(locale, first.month()) + QLatin1Char(' ') + dash + QLatin1Char(' ')
                   + monthName(locale, last.month()) + QStringLiteral(" de ") + y;
        case TitleStyle::Other:
            break;
        }
        return monthName(locale, first.month()) + QLatin1Char(' ') + dash + QLatin1Char(' ')
               + monthName(locale, last.month()) + QLatin1Char(' ') + y;
    }
    return monthTitle(locale, first.year(), first.month()) + QLatin1Char(' ') + dash
           + QLatin1Char(' ') + monthTitle(locale, last.year(), last.month());
}

QList<int> eventLanes(const QList<QPair<int, int>> &ranges)
{
    const QList<int> order
        = stableOrder(int(ranges.size()), [&](int i) { return ranges[i].first; });
    QList<int> lanes(ranges.size(), 0);
    for (int k = 0; k < order.size(); ++k) {
        const QPair<int, int> &range = ranges[order[k]];
        bool taken[3] = {false, false, false};
        for (int j = 0; j < k; ++j) {
            // An event that ends just before another starts still takes another lane.
            if (ranges[order[j]].second >= range.first - 1)
                taken[lanes[order[j]]] = true;
        }
        int lane = k % 3;
        for (int candidate = 0; candidate < 3; ++candidate) {
            if (!taken[candidate]) {
                lane = candidate;
                break;
            }
        }
        lanes[order[k]] = lane;
    }
    return lanes;
}

MonthGrid monthGrid(const Calendar &calendar, const QLocale &locale, const QDate &today)
{
    MonthGrid grid;
    const QDate first(calendar.year, calendar.month, 1);
    if (calendar.error != NoError || calendar.mode != Month || !first.isValid())
        return grid;
    grid.title = calendar.title.isEmpty() ? monthTitle(locale, calendar.year, calendar.month)
                                          : calendar.title;
    const int firstDay = firstDayOf(calendar, locale);
    for (int i = 0; i < 7; ++i)
        grid.headers.append(dayName(locale, (firstDay + i - 1) % 7 + 1));

    const QList<MonthEvent> &events = calendar.events;
    QList<QPair<int, int>> ranges;
    for (const MonthEvent &e : events)
        ranges.append({e.firstDay, e.lastDay});
    const QList<int> lanes = eventLanes(ranges);
    const QList<int> order
        = stableOrder(int(events.size()), [&](int i) { return events[i].firstDay; });

    const int offset = (first.dayOfWeek() - firstDay + 7) % 7;
    const int weeks = (first.daysInMonth() + offset + 6) / 7;
    const bool markToday = calendar.highlightToday && today.isValid();
    QDate date = first.addDays(-offset);
    for (int w = 0; w < weeks; ++w) {
        QList<DayCell> week;
        for (int col = 0; col < 7; ++col, date = date.addDays(1)) {
            DayCell cell;
            cell.date = date;
            cell.inMonth = date.month() == calendar.month && date.year() == calendar.year;
            cell.weekend = isWeekend(locale, date.dayOfWeek());
            cell.today = markToday && date == today;
            if (cell.inMonth) {
                const int day = date.day();
                for (int index : order) {
                    const MonthEvent &e = events[index];
                    if (e.firstDay > day || e.lastDay < day)
                        continue;
                    DayChip chip;
                    chip.text = e.text;
                    chip.firstDay = e.firstDay;
                    chip.lastDay = e.lastDay;
                    chip.starts = day == e.firstDay;
                    chip.ends = day == e.lastDay;
                    chip.continues = !chip.starts && col == 0;
                    chip.lane = lanes[index];
                    cell.chips.append(chip);
                }
            }
            week.append(cell);
        }
        grid.weeks.append(week);
    }
    return grid;
}

WeekView weekView(const Calendar &calendar, const QLocale &locale, const QDate &today)
{
    WeekView view;
    if (calendar.error != NoError || calendar.mode == Month || calendar.step <= 0
        || calendar.dayStart >= calendar.dayEnd)
        return view;
    QList<int> columns;
    int anchor = 0;
    if (!calendar.days.isEmpty()) {
        columns = calendar.days;
        anchor = calendar.days.first();
    } else {
        anchor = firstDayOf(calendar, locale);
        for (int i = 0; i < 7; ++i)
            columns.append((anchor + i - 1) % 7 + 1);
    }
    const bool timetable = calendar.mode == Timetable;
    QDate weekBegin;
    if (!timetable)
        weekBegin = calendar.date.addDays(-((calendar.date.dayOfWeek() - anchor + 7) % 7));
    const bool markToday = calendar.highlightToday && today.isValid();
    QDate earliest;
    QDate latest;
    for (int d : columns) {
        const QDate date = timetable ? QDate() : weekBegin.addDays((d - anchor + 7) % 7);
        view.dates.append(date);
        QString header = dayName(locale, d);
        if (date.isValid()) {
            header += QLatin1Char(' ') + QString::number(date.day());
            if (!earliest.isValid() || date < earliest)
                earliest = date;
            if (!latest.isValid() || date > latest)
                latest = date;
        }
        view.headers.append(header);
        view.weekend.append(isWeekend(locale, d));
        view.today.append(markToday && (date == today || (timetable && d == today.dayOfWeek())));
    }
    view.title = calendar.title.isEmpty() ? weekTitle(locale, earliest, latest) : calendar.title;

    const int step = calendar.step;
    const int rows = (calendar.dayEnd - calendar.dayStart + step - 1) / step;
    for (int i = 0; i < rows; ++i)
        view.rowLabels.append(timefmt::hhmm(calendar.dayStart + i * step));
    view.grid = QList<QList<WeekCell>>(rows, QList<WeekCell>(columns.size()));
    view.allDay = QList<WeekCell>(columns.size());

    for (int c = 0; c < columns.size(); ++c) {
        const int d = columns[c];
        struct Timed
        {
            const WeekEntry *entry;
            int startRow;
            int endRow;
        };
        QList<Timed> timed;
        for (const WeekEntry &e : calendar.weekEntries) {
            if (!e.days.contains(d))
                continue;
            if (e.start < 0) {
                WeekCell &cell = view.allDay[c];
                if (cell.lane == -1)
                    cell.lane = 0;
                if (!e.text.isEmpty())
                    cell.lines.append(e.text);
                view.hasAllDay = true;
                continue;
            }
            const int effectiveEnd = e.end >= 0 ? e.end : e.start + 1;
            const int startRow = std::clamp((e.start - calendar.dayStart) / step, 0, rows - 1);
            const int endRow
                = std::clamp((effectiveEnd - calendar.dayStart - 1) / step, startRow, rows - 1);
            timed.append({&e, startRow, endRow});
        }
        if (timed.isEmpty())
            continue;
        QList<QPair<int, int>> ranges;
        for (const Timed &t : timed)
            ranges.append({t.startRow, t.endRow});
        const QList<int> lanes = eventLanes(ranges);
        const QList<int> order
            = stableOrder(int(timed.size()), [&](int i) { return timed[i].startRow; });
        for (int index : order) {
            const Timed &t = timed[index];
            const WeekEntry &e = *t.entry;
            const int rowStart = calendar.dayStart + t.startRow * step;
            const bool fillsOneRow = t.startRow == t.endRow && e.start == rowStart
                                     && (e.end < 0 || e.end == rowStart + step);
            QString label;
            if (fillsOneRow) {
                label = e.text;
            } else {
                label = timefmt::hhmm(e.start);
                if (e.end >= 0)
                    label += QChar(0x2013) + timefmt::hhmm(e.end);
                if (!e.text.isEmpty())
                    label += QLatin1Char(' ') + e.text;
            }
            for (int r = t.startRow; r <= t.endRow; ++r) {
                if (view.grid[r][c].lane == -1)
                    view.grid[r][c].lane = lanes[index];
            }
            if (!label.isEmpty())
                view.grid[t.startRow][c].lines.append(label);
        }
    }
    return view;
}

QList<Entry> entries(const Calendar &calendar, const QLocale &locale)
{
    QList<Entry> out;
    if (calendar.error != NoError || calendar.mode == Timetable)
        return out;
    if (calendar.mode == Month) {
        for (const MonthEvent &e : calendar.events) {
            const QDate from(calendar.year, calendar.month, e.firstDay);
            const QDate to(calendar.year, calendar.month, e.lastDay);
            if (from.isValid() && to.isValid())
                out.append({from, to, -1, -1, e.text});
        }
        return out;
    }
    const WeekView view = weekView(calendar, locale, QDate());
    for (const WeekEntry &e : calendar.weekEntries) {
        for (int d : e.days) {
            for (const QDate &date : view.dates) {
                if (date.isValid() && date.dayOfWeek() == d)
                    out.append({date, date, e.start, e.end, e.text});
            }
        }
    }
    return out;
}

} // namespace calendarblock
