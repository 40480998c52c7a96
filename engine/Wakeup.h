#pragma once

#include "engine/CoroutineScope.h"

#include <coroutine>
#include <memory>
#include <utility>

namespace engine {

// One pending resumption of a suspended coroutine. Whoever will resume it
// (the frame scheduler, an operation, a task completion) keeps a shared
// pointer; the awaiter that created it clears `handle` if its frame is
// destroyed first, so a late wake-up does nothing.
struct Wakeup {
    std::coroutine_handle<> handle;
    std::shared_ptr<CoroutineScope> scope;
};

// Resumes the coroutine through its scope, at most once.
inline void Resume(const std::shared_ptr<Wakeup>& wakeup)
{
    if (!wakeup || !wakeup->handle)
        return;
    auto handle = std::exchange(wakeup->handle, {});
    auto scope = wakeup->scope;
    if (scope)
        scope->Run(handle);
    else
        handle.resume();
}

// Base of the awaiters that park a coroutine somewhere and resume it later.
class SuspendPoint {
public:
    SuspendPoint() = default;
    SuspendPoint(const SuspendPoint&) = delete;
    SuspendPoint& operator=(const SuspendPoint&) = delete;
    ~SuspendPoint()
    {
        if (m_wakeup)
            m_wakeup->handle = {};
    }

protected:
    template <EnginePromise P> const std::shared_ptr<Wakeup>& Arm(std::coroutine_handle<P> handle)
    {
        m_wakeup = std::make_shared<Wakeup>(Wakeup { handle, handle.promise().scope });
        return m_wakeup;
    }

private:
    std::shared_ptr<Wakeup> m_wakeup;
};

} // namespace engine
