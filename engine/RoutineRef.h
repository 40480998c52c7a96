#pragma once

#include "engine/CoroutineScope.h"

#include <memory>

namespace engine {

// Refers to a routine started by Component::StartRoutine, to stop it or ask
// whether it still runs. Empty when the routine could not start.
class RoutineRef {
public:
    RoutineRef() = default;
    explicit RoutineRef(std::weak_ptr<CoroutineScope> scope)
        : m_scope(std::move(scope))
    {
    }

    bool running() const
    {
        auto scope = m_scope.lock();
        return scope && !scope->ended() && !scope->stopped();
    }

private:
    friend class Component;
    std::weak_ptr<CoroutineScope> m_scope;
};

} // namespace engine
