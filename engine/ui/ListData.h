/*
 * Keeps a vector of models and a recycling list in step: each insert, removal or reset changes the
 * vector first and then passes the same index and count to the list. That order matters because
 * the list may refill its views during the call, and they then find the new items. The list is
 * held through a handle and looked up at each change, so the data can outlive it.
 */
#pragma once

#include "engine/Handle.h"
#include "engine/ui/RecyclingListBase.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// The items of a recycling list; every change is told to the list so that
// its views follow. Once the list is gone it is a plain vector.
template <class Model> class ListData {
public:
    explicit ListData(RecyclingListBase& list)
        : m_list(list)
    {
        // Both sides start from zero items, whatever count the list held before.
        list.ResetItems(0);
    }

    int Count() const { return static_cast<int>(m_items.size()); }
    bool empty() const { return m_items.empty(); }
    const Model& operator[](int index) const { return m_items.at(static_cast<std::size_t>(index)); }
    Model& operator[](int index) { return m_items.at(static_cast<std::size_t>(index)); }
    const std::vector<Model>& List() const { return m_items; }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    void InsertItemsAtEnd(std::vector<Model> items) { InsertItems(Count(), std::move(items)); }
    void InsertOneAtEnd(Model item) { InsertItems(Count(), { std::move(item) }); }
    void InsertItems(int index, std::vector<Model> items)
    {
        // An index equal to Count() is allowed and appends.
        if (index < 0 || index > Count())
            throw std::out_of_range(
                "ListData::InsertItems: index " + std::to_string(index) + " is outside the list");
        const int count = static_cast<int>(items.size());
        m_items.insert(m_items.begin() + index, std::make_move_iterator(items.begin()),
            std::make_move_iterator(items.end()));
        if (RecyclingListBase* list = m_list.getIfAlive())
            list->InsertItems(index, count);
    }
    // Removes up to `count` items from `index`.
    void RemoveItems(int index, int count)
    {
        if (index < 0 || index >= Count() || count <= 0)
            return;
        // Trimmed before erasing, since an iterator past the end would be undefined: with 5 items,
        // index 3 and count 9 remove 2.
        count = std::min(count, Count() - index);
        m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
        if (RecyclingListBase* list = m_list.getIfAlive())
            list->RemoveItems(index, count);
    }
    // Asking for 8 of 5 items gives index 0, and RemoveItems trims the count to 5.
    void RemoveItemsFromEnd(int count) { RemoveItems(std::max(0, Count() - count), count); }
    void ResetItems(std::vector<Model> items)
    {
        m_items = std::move(items);
        if (RecyclingListBase* list = m_list.getIfAlive())
            list->ResetItems(Count());
    }
    void Clear() { ResetItems({}); }

private:
    Handle<RecyclingListBase> m_list;
    std::vector<Model> m_items;
};

} // namespace engine
