#include "window/seams/statussegments.h"

#include "window/seams/rankedlist.h"

namespace statussegments {

void add(Segment segment)
{
    rankedlist::replaceById(rankedlist::registered<Segment>(),
                            std::move(segment),
                            [](const Segment &item) { return item.order; });
}

const std::vector<Segment> &segments()
{
    return rankedlist::registered<Segment>();
}

} // namespace statussegments
