#pragma once

#include "engine/Engine.h"
#include "engine/Wakeup.h"

#include <exception>
#include <functional>

namespace engine {

// Resumes in the first routine phase, from the next frame on, in which the
// condition holds. A condition that throws resumes the waiter with that
// exception.
class WaitUntil : public SuspendPoint {
public:
    explicit WaitUntil(std::function<bool()> condition)
        : m_condition(std::move(condition))
    {
    }

    bool await_ready() const noexcept { return false; }
    template <EnginePromise P> void await_suspend(std::coroutine_handle<P> handle)
    {
        Engine& engine = Engine::Current();
        engine.scheduler().WaitFrames(Arm(handle), engine.time().frameCount(), [this] { return Test(); });
    }
    void await_resume() const
    {
        if (m_error)
            std::rethrow_exception(m_error);
    }

private:
    bool Test()
    {
        try {
            return m_condition();
        } catch (...) {
            m_error = std::current_exception();
            return true;
        }
    }

    std::function<bool()> m_condition;
    std::exception_ptr m_error;
};

} // namespace engine
