#include "window/seams/sidebarpages.h"

#include "window/seams/rankedlist.h"

namespace sidebarpages {

namespace {

std::vector<Page> &store()
{
    static std::vector<Page> registered;
    return registered;
}

} // namespace

void add(Page page)
{
    rankedlist::replaceById(store(), std::move(page), [](const Page &item) { return item.order; });
}

const std::vector<Page> &pages()
{
    return store();
}

} // namespace sidebarpages
