#pragma once

#include "engine/DestroyedObject.h"
#include "engine/Log.h"
#include "engine/Subscription.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

// A multicast callback list. Listeners run in the order they were added.
// Invoke may be re-entered, and listeners may add or remove listeners (their
// own included) while it runs: a removed listener that has not run yet is
// skipped, one added during Invoke runs from the next Invoke on. A listener
// that reaches a destroyed object through a handle (DestroyedObject) is
// logged and the others still run; any other exception propagates.
template <class... Args> class Event {
public:
    using Listener = std::function<void(Args...)>;

    Subscription Add(Listener listener)
    {
        if (!listener)
            throw std::invalid_argument("Event::Add: empty listener");
        const Subscription subscription { ++m_lastId };
        m_entries.push_back({ subscription.id, std::make_shared<Listener>(std::move(listener)) });
        return subscription;
    }

    // Returns whether the listener was there.
    bool Remove(Subscription subscription)
    {
        for (auto& entry : m_entries) {
            if (entry.id == subscription.id && entry.listener) {
                entry.listener.reset();
                ++m_holes;
                Compact();
                return true;
            }
        }
        return false;
    }

    void Clear()
    {
        for (auto& entry : m_entries) {
            if (entry.listener) {
                entry.listener.reset();
                ++m_holes;
            }
        }
        Compact();
    }

    std::size_t Count() const { return m_entries.size() - m_holes; }

    void Invoke(Args... args)
    {
        const std::size_t count = m_entries.size();
        ++m_invoking;
        struct Leave {
            Event& event;
            ~Leave()
            {
                --event.m_invoking;
                event.Compact();
            }
        } leave { *this };
        for (std::size_t i = 0; i < count; ++i) {
            // A copy: the entry list may grow (and move) while it runs.
            std::shared_ptr<Listener> listener = m_entries[i].listener;
            if (!listener)
                continue;
            try {
                (*listener)(args...);
            } catch (const DestroyedObject& e) {
                LogWarning(std::string("event listener skipped: ") + e.what());
            }
        }
    }

private:
    struct Entry {
        std::uint64_t id { 0 };
        std::shared_ptr<Listener> listener;
    };

    void Compact()
    {
        if (m_invoking > 0 || m_holes == 0)
            return;
        std::erase_if(m_entries, [](const Entry& entry) { return !entry.listener; });
        m_holes = 0;
    }

    std::vector<Entry> m_entries;
    std::uint64_t m_lastId { 0 };
    std::size_t m_holes { 0 };
    int m_invoking { 0 };
};

} // namespace engine
