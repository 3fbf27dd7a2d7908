#include "window/seams/viewentries.h"

#include "window/seams/rankedlist.h"

namespace viewentries {

namespace {

std::vector<Entry> &store()
{
    static std::vector<Entry> registered;
    return registered;
}

} // namespace

void add(Entry entry)
{
    rankedlist::insert(store(), std::move(entry), [](const Entry &item) { return item.priority; });
}

const std::vector<Entry> &entries()
{
    return store();
}

} // namespace viewentries
