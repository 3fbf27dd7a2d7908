#include "window/seams/sidebarpages.h"

#include "window/seams/rankedlist.h"

namespace sidebarpages {

void add(Page page)
{
    rankedlist::replaceById(rankedlist::registered<Page>(), std::move(page), [](const Page &item) {
        return item.order;
    });
}

const std::vector<Page> &pages()
{
    return rankedlist::registered<Page>();
}

} // namespace sidebarpages
