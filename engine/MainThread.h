#pragma once

#include "engine/Engine.h"
#include "engine/Wakeup.h"

namespace engine {

// Resumes through the after-updates queue: the point where work handed to
// the main thread lands. Useful to step out of a callback before going on.
class MainThread : public SuspendPoint {
public:
    bool await_ready() const noexcept { return false; }
    template <EnginePromise P> void await_suspend(std::coroutine_handle<P> handle)
    {
        Engine::Current().Post([wakeup = Arm(handle)] { Resume(wakeup); });
    }
    void await_resume() const noexcept { }
};

} // namespace engine
