#pragma once

#include "engine/Event.h"

namespace engine {

// An event with two kinds of listeners: those the screen design wires
// (AddDesignListener) and those code adds while running (Add). Invoke runs
// the design's listeners first. RemoveAllListeners removes only the
// run-time ones, so the design's wiring survives a controller resetting its
// events.
template <class... Args> class DesignEvent {
public:
    using Listener = typename Event<Args...>::Listener;

    Subscription AddDesignListener(Listener listener)
    {
        return Tagged(m_design.Add(std::move(listener)), true);
    }
    Subscription Add(Listener listener) { return Tagged(m_runtime.Add(std::move(listener)), false); }

    bool Remove(Subscription subscription)
    {
        const Subscription inner { subscription.id >> 1 };
        return (subscription.id & 1) ? m_design.Remove(inner) : m_runtime.Remove(inner);
    }

    void RemoveAllListeners() { m_runtime.Clear(); }

    std::size_t Count() const { return m_design.Count() + m_runtime.Count(); }
    std::size_t DesignCount() const { return m_design.Count(); }

    void Invoke(Args... args)
    {
        m_design.Invoke(args...);
        m_runtime.Invoke(args...);
    }

private:
    static Subscription Tagged(Subscription inner, bool design)
    {
        return { (inner.id << 1) | (design ? 1u : 0u) };
    }

    Event<Args...> m_design;
    Event<Args...> m_runtime;
};

} // namespace engine
