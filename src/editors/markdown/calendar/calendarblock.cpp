#include "editors/markdown/calendar/calendarblock.h"

#include "editors/markdown/calendar/timefmt.h"

#include <QRegularExpression>
#include <QStringList>

namespace calendarblock {

namespace {

using RE = QRegularExpression;

const RE &monthHeader()
{
    static const RE re(QStringLiteral(R"(^(\d{4})-(\d{1,2})$)"));
    return re;
}

const RE &dateHeader()
{
    static const RE re(QStringLiteral(R"(^(\d{4})-(\d{1,2})-(\d{1,2})$)"));
    return re;
}

const RE &dayEntry()
{
    static const RE re(
        QStringLiteral(R"(^(\d{1,2})(?:\s*[-\x{2013}\x{2014}]\s*(\d{1,2}))?\s*:\s*(.*)$)"));
    return re;
}

const RE &optionLine()
{
    static const RE re(QStringLiteral(R"(^(\p{L}+)\s*:\s*(.*)$)"));
    return re;
}

const RE &weekEntryLine()
{
    static const RE re(QStringLiteral(
        R"(^(\p{L}[\p{L},\-\x{2013}\x{2014}\s]*?)(?:\s+(\d{1,2}(?:[:h]\d{2})?h?)(?:\s*[-\x{2013}\x{2014}]\s*(\d{1,2}(?:[:h]\d{2})?h?))?)?\s*:\s*(.*)$)"));
    return re;
}

const RE &hoursValue()
{
    static const RE re(QStringLiteral(
        R"(^(\d{1,2}(?:[:h]\d{2})?h?)\s*[-\x{2013}\x{2014}]\s*(\d{1,2}(?:[:h]\d{2})?h?)$)"));
    return re;
}

const RE &firstToken()
{
    static const RE re(QStringLiteral(R"(^[^\s:]*)"));
    return re;
}

QString beforeColon(const QString &line)
{
    return line.left(line.indexOf(QLatin1Char(':'))).trimmed();
}

class Parser
{
public:
    Calendar run(const QString &body);

private:
    bool fail(int error, int line, const QString &detail)
    {
        c.error = error;
        c.errorLine = line;
        c.errorDetail = detail;
        return false;
    }
    int reject(int error, int line, const QString &detail)
    {
        fail(error, line, detail);
        return -1;
    }
    bool header(const QString &line, int index);
    bool monthDay(const QRegularExpressionMatch &m, const QString &line, int index);
    // 1 applied, 0 not an option keyword, -1 error.
    int option(const QString &word, const QString &written, const QString &value, int index);
    bool weekEntry(const QString &line, int index, const QRegularExpressionMatch &asOption);
    void finishWeek();
    bool isWeek() const { return c.mode != Month; }
    int entryCount() const { return int(c.events.size() + c.weekEntries.size()); }

    Calendar c;
    QStringList lines; // trimmed
    QList<int> entryLines;
    int lastHoursLine = -1;
    int firstStepLine = -1;
};

bool Parser::header(const QString &line, int index)
{
    QRegularExpressionMatch m = monthHeader().match(line);
    if (m.hasMatch()) {
        c.mode = Month;
        c.year = m.captured(1).toInt();
        c.month = m.captured(2).toInt();
        if (c.year < 1 || c.month < 1 || c.month > 12)
            return fail(BadMonth, index, line);
        return true;
    }
    m = dateHeader().match(line);
    if (m.hasMatch()) {
        c.mode = WeekOfDate;
        c.date = QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (!c.date.isValid())
            return fail(BadDate, index, line);
        c.year = c.date.year();
        c.month = c.date.month();
        return true;
    }
    const QString word = normalizeWord(line);
    if (word == QLatin1String("semana") || word == QLatin1String("week")) {
        c.mode = Timetable;
        return true;
    }
    return fail(NoHeader, index, line);
}

bool Parser::monthDay(const QRegularExpressionMatch &m, const QString &line, int index)
{
    if (isWeek())
        return fail(WrongDayForm, index, beforeColon(line));
    MonthEvent e;
    e.firstDay = m.captured(1).toInt();
    e.lastDay = m.hasCaptured(2) ? m.captured(2).toInt() : e.firstDay;
    e.text = m.captured(3).trimmed();
    const int length = QDate(c.year, c.month, 1).daysInMonth();
    if (e.firstDay < 1 || e.lastDay > length || e.lastDay < e.firstDay)
        return fail(BadDay, index, beforeColon(line));
    if (entryCount() >= kMaxEntries)
        return fail(TooManyEntries, index, QString::number(kMaxEntries));
    c.events.append(e);
    return true;
}

int Parser::option(const QString &word, const QString &written, const QString &value, int index)
{
    const bool weekOnly = word == QLatin1String("dias") || word == QLatin1String("days")
                          || word == QLatin1String("horas") || word == QLatin1String("hours")
                          || word == QLatin1String("passo") || word == QLatin1String("step");
    if (weekOnly && !isWeek())
        return reject(WeekOnlyOption, index, written);
    if (word == QLatin1String("hoje") || word == QLatin1String("today")) {
        const int yes = yesNo(value);
        if (yes < 0)
            return reject(BadValue, index, value);
        c.highlightToday = yes == 1;
    } else if (word == QLatin1String("semana") || word == QLatin1String("week")) {
        const int day = weekdayFromWord(value);
        if (!day)
            return reject(BadValue, index, value);
        c.weekStart = day;
    } else if (word == QLatin1String("titulo") || word == QLatin1String("title")) {
        c.title = value;
    } else if (word == QLatin1String("dias") || word == QLatin1String("days")) {
        const QList<int> days = parseDays(value);
        if (days.isEmpty())
            return reject(BadValue, index, value);
        c.days = days;
    } else if (word == QLatin1String("horas") || word == QLatin1String("hours")) {
        const QRegularExpressionMatch m = hoursValue().match(value);
        const int start = m.hasMatch() ? parseTime(m.captured(1)) : -1;
        const int end = m.hasMatch() ? parseTime(m.captured(2)) : -1;
        if (start < 0 || end < 0 || start >= end || start > 1439)
            return reject(BadValue, index, value);
        c.dayStart = start;
        c.dayEnd = end;
        c.hoursGiven = true;
        lastHoursLine = index;
    } else if (word == QLatin1String("passo") || word == QLatin1String("step")) {
        const int step = parseStep(value);
        if (step < 0)
            return reject(BadValue, index, value);
        c.step = step;
        if (firstStepLine < 0)
            firstStepLine = index;
    } else {
        return 0;
    }
    return 1;
}

bool Parser::weekEntry(const QString &line, int index, const QRegularExpressionMatch &asOption)
{
    const QRegularExpressionMatch m = weekEntryLine().match(line);
    const QList<int> days = m.hasMatch() ? parseDays(m.captured(1)) : QList<int>();
    if (days.isEmpty()) {
        if (asOption.hasMatch())
            return fail(UnknownOption, index, asOption.captured(1));
        return fail(NotUnderstood, index, line);
    }
    if (!isWeek())
        return fail(WrongDayForm, index, m.captured(1).trimmed());
    WeekEntry e;
    e.days = days;
    e.text = m.captured(4).trimmed();
    if (m.hasCaptured(2)) {
        e.start = parseTime(m.captured(2));
        const bool endWritten = m.hasCaptured(3);
        e.end = endWritten ? parseTime(m.captured(3)) : -1;
        const bool valid
            = e.start >= 0 && e.start <= 1439 && (!endWritten || (e.end >= 0 && e.end > e.start));
        if (!valid) {
            const QString detail
                = endWritten ? m.captured(2) + QLatin1Char('-') + m.captured(3) : m.captured(2);
            return fail(BadTime, index, detail);
        }
    }
    if (entryCount() >= kMaxEntries)
        return fail(TooManyEntries, index, QString::number(kMaxEntries));
    c.weekEntries.append(e);
    entryLines.append(index);
    return true;
}

void Parser::finishWeek()
{
    int earliest = -1;
    int latest = -1;
    for (int k = 0; k < c.weekEntries.size(); ++k) {
        const WeekEntry &e = c.weekEntries[k];
        const int line = entryLines[k];
        for (int d : e.days) {
            if (!c.days.isEmpty() && !c.days.contains(d)) {
                fail(DayLeftOut, line, firstToken().match(lines[line]).captured(0));
                return;
            }
        }
        if (e.start < 0)
            continue;
        const int effectiveEnd = e.end >= 0 ? e.end : e.start + 1;
        if (c.hoursGiven && (e.start < c.dayStart || effectiveEnd > c.dayEnd)) {
            QString detail = timefmt::hhmm(e.start);
            if (e.end >= 0)
                detail += QLatin1Char('-') + timefmt::hhmm(e.end);
            fail(OutsideHours, line, detail);
            return;
        }
        earliest = earliest < 0 ? e.start : qMin(earliest, e.start);
        latest = qMax(latest, effectiveEnd);
    }
    if (!c.hoursGiven && earliest >= 0) {
        c.dayStart = qMin(c.dayStart, earliest / 60 * 60);
        c.dayEnd = qMax(c.dayEnd, qMin(1440, (latest + 59) / 60 * 60));
    }
    const int rows = (c.dayEnd - c.dayStart + c.step - 1) / c.step;
    if (rows > kMaxRows)
        fail(TooManyRows,
             lastHoursLine >= 0 ? lastHoursLine : firstStepLine,
             QString::number(kMaxRows));
}

Calendar Parser::run(const QString &body)
{
    lines = body.split(QLatin1Char('\n'));
    bool seenHeader = false;
    for (int i = 0; i < lines.size(); ++i) {
        lines[i].remove(QLatin1Char('\r'));
        lines[i] = lines[i].trimmed();
        const QString &line = lines[i];
        if (line.isEmpty() || line.startsWith(QLatin1String("%%")))
            continue;
        if (!seenHeader) {
            if (!header(line, i))
                return c;
            seenHeader = true;
            continue;
        }
        const QRegularExpressionMatch day = dayEntry().match(line);
        if (day.hasMatch()) {
            if (!monthDay(day, line, i))
                return c;
            continue;
        }
        const QRegularExpressionMatch opt = optionLine().match(line);
        if (opt.hasMatch()) {
            const int applied = option(
                normalizeWord(opt.captured(1)), opt.captured(1), opt.captured(2).trimmed(), i);
            if (applied < 0)
                return c;
            if (applied > 0)
                continue;
        }
        if (!weekEntry(line, i, opt))
            return c;
    }
    if (!seenHeader) {
        fail(NoHeader, -1, QString());
        return c;
    }
    if (isWeek())
        finishWeek();
    return c;
}

} // namespace

Calendar parse(const QString &body)
{
    return Parser().run(body);
}

bool isCalendarFence(const QString &info)
{
    const QString word = normalizeWord(info).section(QLatin1Char(' '), 0, 0);
    return word == QLatin1String("calendar") || word == QLatin1String("calendario");
}

} // namespace calendarblock
