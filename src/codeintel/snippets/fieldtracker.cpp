#include "codeintel/snippets/fieldtracker.h"

namespace snippets {

void FieldTracker::start(int position, const Expansion &expansion)
{
    stops = expansion.stops;
    for (TabStop &stop : stops)
        stop.start += position;
    order = expansion.order;
    current = 0;
    regionStart = position;
    regionEnd = position + int(expansion.text.toUtf8().size());
    active = !order.isEmpty();
}

int FieldTracker::currentIndex() const
{
    if (order.isEmpty())
        return -1;
    return order.at(qBound(0, current, int(order.size()) - 1));
}

TabStop FieldTracker::currentStop() const
{
    const int index = currentIndex();
    for (const TabStop &stop : stops) {
        if (stop.index == index)
            return stop;
    }
    return {index, regionEnd, 0};
}

QList<TabStop> FieldTracker::mirrors() const
{
    const int index = currentIndex();
    QList<TabStop> found;
    bool first = true;
    for (const TabStop &stop : stops) {
        if (stop.index != index)
            continue;
        if (first)
            first = false;
        else
            found.append(stop);
    }
    return found;
}

bool FieldTracker::next()
{
    if (!active)
        return false;
    if (current + 1 < order.size()) {
        ++current;
        return true;
    }
    active = false;
    return false;
}

bool FieldTracker::previous()
{
    if (!active || current == 0)
        return false;
    --current;
    return true;
}

void FieldTracker::textInserted(int position, int length)
{
    if (!active || length <= 0)
        return;
    const int index = currentIndex();
    for (TabStop &stop : stops) {
        const int end = stop.start + stop.length;
        if (position < stop.start || (position == stop.start && stop.index != index))
            stop.start += length;
        else if (position < end || (position == end && stop.index == index))
            stop.length += length;
    }
    if (position < regionStart)
        regionStart += length;
    if (position <= regionEnd)
        regionEnd += length;
}

void FieldTracker::textDeleted(int position, int length)
{
    if (!active || length <= 0)
        return;
    const int end = position + length;
    // Deleting exactly the region keeps the walk: typing over a field that spans the whole
    // inserted text deletes exactly that first.
    if (position <= regionStart && end >= regionEnd
        && (position < regionStart || end > regionEnd)) {
        active = false;
        return;
    }
    const auto map = [position, end, length](int x) {
        if (x <= position)
            return x;
        if (x < end)
            return position;
        return x - length;
    };
    for (TabStop &stop : stops) {
        const int start = map(stop.start);
        stop.length = map(stop.start + stop.length) - start;
        stop.start = start;
    }
    regionStart = map(regionStart);
    regionEnd = map(regionEnd);
}

int FieldTracker::numberedCount() const
{
    int count = int(order.size());
    if (count > 0 && order.last() == 0)
        --count;
    return count;
}

} // namespace snippets
