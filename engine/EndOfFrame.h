#pragma once

#include "engine/Engine.h"
#include "engine/Wakeup.h"

namespace engine {

// Resumes after this frame's after-updates queue, before deferred
// destruction; awaited during that phase, at the end of the next frame.
class EndOfFrame : public SuspendPoint {
public:
    bool await_ready() const noexcept { return false; }
    template <EnginePromise P> void await_suspend(std::coroutine_handle<P> handle)
    {
        Engine::Current().scheduler().WaitEndOfFrame(Arm(handle));
    }
    void await_resume() const noexcept { }
};

} // namespace engine
