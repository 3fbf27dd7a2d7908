#pragma once

#include <algorithm>
#include <vector>

// The ordered lists the seams keep their registrations in.
namespace rankedlist {

// The one list of registrations of type T in the process.
template<typename T>
std::vector<T> &registered()
{
    static std::vector<T> items;
    return items;
}

// Inserts the item after every item of the same or a lower rank, so that equal ranks keep the
// order of registration. `rankOf` reads an item's rank.
template<typename T, typename RankOf>
void insert(std::vector<T> &items, T item, RankOf rankOf)
{
    const auto rank = rankOf(item);
    const auto at = std::upper_bound(
        items.begin(), items.end(), rank, [&rankOf](const auto &value, const T &other) {
            return value < rankOf(other);
        });
    items.insert(at, std::move(item));
}

// Inserts the item in rank order in place of the item with the same `id`, if any.
template<typename T, typename RankOf>
void replaceById(std::vector<T> &items, T item, RankOf rankOf)
{
    items.erase(std::remove_if(items.begin(),
                               items.end(),
                               [&item](const T &other) { return other.id == item.id; }),
                items.end());
    insert(items, std::move(item), rankOf);
}

} // namespace rankedlist
