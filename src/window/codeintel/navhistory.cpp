#include "window/codeintel/navhistory.h"

void NavHistory::push(const Location &location)
{
    if (location.path.isEmpty())
        return;
    if (m_current >= 0 && m_entries.at(m_current) == location)
        return;
    m_entries.resize(m_current + 1);
    m_entries.append(location);
    while (m_entries.size() > kLimit)
        m_entries.removeFirst();
    m_current = int(m_entries.size()) - 1;
}

NavHistory::Location NavHistory::back()
{
    if (m_current < 1)
        return {};
    return m_entries.at(--m_current);
}

NavHistory::Location NavHistory::forward()
{
    if (!canGoForward())
        return {};
    return m_entries.at(++m_current);
}
