#pragma once

#include "engine/Log.h"

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace quorin {

// A list used as a bounded stack: the end of the list is the top, the
// front the oldest entry.
struct ListExtensions {
    // Drops the oldest entries so that, with `item`, at most `maxLength`
    // remain; `item` itself is always kept, even with a length below 1.
    template <class T> static void Push(std::vector<T>& list, int maxLength, T item)
    {
        while (!list.empty() && static_cast<std::ptrdiff_t>(list.size()) + 1 > maxLength)
            list.erase(list.begin());
        list.push_back(std::move(item));
    }

    template <class T> static void Push(std::vector<T>& list, T item) { list.push_back(std::move(item)); }

    // The top, removed; nothing when the list is empty.
    template <class T> static std::optional<T> Pop(std::vector<T>& list)
    {
        if (list.empty())
            return std::nullopt;
        T top = std::move(list.back());
        list.pop_back();
        return top;
    }

    template <class T> static std::optional<T> Peek(const std::vector<T>& list)
    {
        if (list.empty())
            return std::nullopt;
        return list.back();
    }

    // Throws std::out_of_range for a position outside the list.
    template <class T> static void Remove(std::vector<T>& list, std::size_t itemAtPosition)
    {
        if (itemAtPosition >= list.size())
            throw std::out_of_range("ListExtensions::Remove: position " + std::to_string(itemAtPosition)
                + " is outside a list of " + std::to_string(list.size()));
        list.erase(list.begin() + static_cast<std::ptrdiff_t>(itemAtPosition));
    }

    // Logs `mark`, a blank, and every element's text followed by two tabs.
    template <class T, class TextOf>
    static void Debug(const std::vector<T>& list, std::string_view mark, TextOf textOf)
    {
        std::string line(mark);
        line += ' ';
        for (const T& item : list)
            line += textOf(item) + "\t\t";
        engine::LogInfo(line);
    }
};

} // namespace quorin
