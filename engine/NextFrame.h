#pragma once

#include "engine/Engine.h"
#include "engine/Wakeup.h"

namespace engine {

// Resumes in the routine phase of the next frame.
class NextFrame : public SuspendPoint {
public:
    bool await_ready() const noexcept { return false; }
    template <EnginePromise P> void await_suspend(std::coroutine_handle<P> handle)
    {
        Engine& engine = Engine::Current();
        engine.scheduler().WaitFrames(Arm(handle), engine.time().frameCount(), [] { return true; });
    }
    void await_resume() const noexcept { }
};

} // namespace engine
