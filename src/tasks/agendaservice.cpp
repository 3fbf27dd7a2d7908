#include "tasks/agendaservice.h"

#include <QTimer>

namespace agenda {

bool cardCoversDay(const QDate &start, const QDate &end, const QDate &due, const QDate &day)
{
    if (!day.isValid())
        return false;
    if (start.isValid()) {
        if (!end.isValid())
            return day == start;
        return start <= day && day <= end;
    }
    if (end.isValid())
        return day == end;
    return due.isValid() && day == due;
}

} // namespace agenda

AgendaService::AgendaService(QObject *parent)
    : QObject(parent)
    , m_debounce(new QTimer(this))
{
    m_debounce->setSingleShot(true);
    m_debounce->setInterval(1500);
    connect(m_debounce, &QTimer::timeout, this, &AgendaService::refresh);
}

void AgendaService::scheduleRefresh()
{
    ++m_requests;
    m_debounce->start();
}

void AgendaService::refresh()
{
    // Nothing to collect yet: the lists keep what was last published.
}

void AgendaService::publish(const QList<agenda::Board> &boards, const QList<agenda::Event> &events)
{
    m_boards = boards;
    m_events = events;
    emit changed();
}
