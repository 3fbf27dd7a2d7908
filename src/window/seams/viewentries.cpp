#include "window/seams/viewentries.h"

#include "window/seams/rankedlist.h"

namespace viewentries {

void add(Entry entry)
{
    rankedlist::insert(rankedlist::registered<Entry>(), std::move(entry), [](const Entry &item) {
        return item.priority;
    });
}

const std::vector<Entry> &entries()
{
    return rankedlist::registered<Entry>();
}

} // namespace viewentries
