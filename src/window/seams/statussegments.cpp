#include "window/seams/statussegments.h"

#include "window/seams/rankedlist.h"

namespace statussegments {

namespace {

std::vector<Segment> &store()
{
    static std::vector<Segment> registered;
    return registered;
}

} // namespace

void add(Segment segment)
{
    rankedlist::replaceById(
        store(), std::move(segment), [](const Segment &item) { return item.order; });
}

const std::vector<Segment> &segments()
{
    return store();
}

} // namespace statussegments
