#pragma once

#include "engine/Engine.h"
#include "engine/Wakeup.h"

namespace engine {

// Resumes once `seconds` of real time have passed, whatever the time scale,
// at the earliest in the next frame.
class WaitRealtime : public SuspendPoint {
public:
    explicit WaitRealtime(double seconds)
        : m_seconds(seconds)
    {
    }

    bool await_ready() const noexcept { return false; }
    template <EnginePromise P> void await_suspend(std::coroutine_handle<P> handle)
    {
        Engine& engine = Engine::Current();
        const double target
            = engine.time().realtimeSinceStartup() + m_seconds - engine.config().waitToleranceSeconds;
        engine.scheduler().WaitFrames(Arm(handle), engine.time().frameCount(),
            [&time = engine.time(), target] { return time.realtimeSinceStartup() >= target; });
    }
    void await_resume() const noexcept { }

private:
    double m_seconds;
};

} // namespace engine
