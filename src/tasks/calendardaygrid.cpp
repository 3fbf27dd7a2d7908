#include "tasks/calendardaygrid.h"

#include "academic/dailynotes/dailynote.h"
#include "app/config/appconfig.h"
#include "tasks/calendarstyle.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPointer>
#include <QThreadPool>

namespace {

const QColor kGrey(150, 150, 150);

void addMark(QHash<QDate, QList<QColor>> &marks, const QDate &day, const QColor &color)
{
    QList<QColor> &list = marks[day];
    if (list.size() <= 3)
        list << color;
}

} // namespace

CalendarDayGrid::CalendarDayGrid(QWidget *parent)
    : QCalendarWidget(parent)
{
    connect(this, &QCalendarWidget::currentPageChanged, this, [this] { refreshDailyNotes(); });
}

void CalendarDayGrid::refreshDailyNotes()
{
    const qint64 generation = ++m_requested;
    const QString root = AppConfig::instance().dailyNotesRoot;
    const QDate firstOfMonth(yearShown(), monthShown(), 1);
    if (root.isEmpty() || !firstOfMonth.isValid()) {
        applyDailyNotes(generation, {});
        return;
    }
    const QString folder = AppConfig::instance().dailyNotesFolder;
    // The grid's first row: the latest day before the 1st that starts a week.
    QDate first = firstOfMonth.addDays(-1);
    while (first.dayOfWeek() != int(firstDayOfWeek()))
        first = first.addDays(-1);
    QPointer<CalendarDayGrid> guard(this);
    QThreadPool::globalInstance()->start([guard, generation, root, folder, first] {
        QSet<QDate> days;
        for (int i = 0; i < 42; ++i) {
            const QDate day = first.addDays(i);
            if (QFileInfo::exists(dailynote::notePath(root, day, folder)))
                days.insert(day);
        }
        QMetaObject::invokeMethod(
            qApp,
            [guard, generation, days] {
                if (guard)
                    guard->applyDailyNotes(generation, days);
            },
            Qt::QueuedConnection);
    });
}

void CalendarDayGrid::applyDailyNotes(qint64 generation, const QSet<QDate> &days)
{
    if (generation != m_requested)
        return;
    m_applied = generation;
    if (days == m_dailyDays)
        return;
    m_dailyDays = days;
    updateCells();
}

void CalendarDayGrid::setAgendaData(const QList<agenda::Board> &boards,
                                    const QList<QDate> &taskDates,
                                    const QList<agenda::Event> &events)
{
    QHash<QDate, QList<QColor>> marks;
    for (const agenda::Board &board : boards) {
        for (const agenda::Task &task : board.tasks) {
            const QColor color = task.statusColor.isEmpty() ? kGrey : QColor(task.statusColor);
            const QDate a = task.fixedStart.isValid() ? task.fixedStart : task.fixedEnd;
            const QDate b = task.fixedEnd.isValid() ? task.fixedEnd : task.fixedStart;
            if (a.isValid()) {
                QDate first = qMin(a, b);
                const QDate last = qMin(qMax(a, b), first.addDays(1000));
                for (QDate d = first; d <= last; d = d.addDays(1))
                    addMark(marks, d, color);
            } else if (task.due.isValid()) {
                addMark(marks, task.due, color);
            }
        }
    }
    for (const QDate &day : taskDates)
        if (day.isValid())
            addMark(marks, day, kGrey);
    for (const agenda::Event &event : events) {
        if (!event.date.isValid())
            continue;
        const QDate last = event.endDate.isValid() ? event.endDate : event.date;
        const QDate stop = event.date.addDays(62);
        for (QDate d = event.date; d.isValid() && d <= last && d <= stop; d = d.addDays(1))
            addMark(marks, d, kGrey);
    }
    m_marks = marks;
    updateCells();
    refreshDailyNotes();
}

void CalendarDayGrid::paintCell(QPainter *painter, const QRect &rect, QDate date) const
{
    const QPalette pal = palette();
    const QColor text = pal.color(QPalette::Text);
    const QColor accent = pal.color(QPalette::Link);
    const QColor base = pal.color(QPalette::Base);
    const bool inMonth = date.month() == monthShown() && date.year() == yearShown();
    const bool selected = date == selectedDate();
    const bool today = date == QDate::currentDate();
    const bool weekend = date.dayOfWeek() >= 6;
    const QList<QColor> colors = m_marks.value(date);
    const int n = int(colors.size());
    const bool dailyNote = m_dailyDays.contains(date);

    const QRect r = rect.adjusted(2, 2, -2, -2);
    const int side = qBound(16, qMin(r.width(), r.height() - (n > 0 ? 9 : 0)), 36);
    QRectF circle(0, 0, side, side);
    circle.moveCenter(QPointF(r.center()) - QPointF(0, n > 0 ? 4 : 0));

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    if (selected) {
        painter->setBrush(accent);
        painter->drawEllipse(circle);
    } else if (n > 0 || dailyNote) {
        painter->setBrush(calendarstyle::mix(base, text, inMonth ? 0.09 : 0.045));
        painter->drawEllipse(circle);
    }
    if (today && !selected) {
        painter->setBrush(Qt::NoBrush);
        painter->setPen(QPen(accent, 1.4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter->drawEllipse(circle.adjusted(0.7, 0.7, -0.7, -0.7));
    }
    QColor number = selected ? calendarstyle::contrastText(accent) : text;
    if (weekend && !selected)
        number = calendarstyle::mix(text, QColor(229, 115, 115), 0.45);
    if (!inMonth)
        number.setAlpha(selected ? 200 : 90);
    QFont font = painter->font();
    font.setBold(today || selected);
    painter->setFont(font);
    painter->setPen(number);
    painter->drawText(circle, Qt::AlignCenter, QString::number(date.day()));

    if (dailyNote) {
        const QPointF c = circle.center();
        const qreal d = side * 0.5 * 0.7071;
        QColor ring = accent;
        if (!inMonth)
            ring.setAlpha(110);
        painter->setBrush(base);
        painter->setPen(QPen(ring, 1.4, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
        painter->drawEllipse(QPointF(c.x() + d, c.y() - d), 3.2, 3.2);
    }

    if (n > 0) {
        painter->setPen(Qt::NoPen);
        const int m = qMin(n, 3);
        int x = r.center().x() - (m * 8 + (n > 3 ? 5 : -3)) / 2;
        const int y = int(circle.bottom()) + 3;
        for (int i = 0; i < m; ++i) {
            QColor c = colors.at(i);
            if (!inMonth)
                c.setAlpha(110);
            painter->setBrush(c);
            painter->drawEllipse(QRect(x, y, 5, 5));
            x += 8;
        }
        if (n > 3) {
            QColor plus = text;
            plus.setAlpha(inMonth ? 170 : 90);
            painter->setPen(QPen(plus, 1.3, Qt::SolidLine, Qt::RoundCap));
            painter->drawLine(QPointF(x, y + 2.5), QPointF(x + 5, y + 2.5));
            painter->drawLine(QPointF(x + 2.5, y), QPointF(x + 2.5, y + 5));
        }
    }
    painter->restore();
}
