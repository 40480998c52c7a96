#pragma once

#include "engine/WaitRealtime.h"

#include <chrono>

namespace engine {

// A task's pause on the engine's real-time clock, unaffected by the time
// scale so a paused animation never holds up a network retry:
// co_await Delay{100ms}.
class Delay : public WaitRealtime {
public:
    explicit Delay(std::chrono::duration<double> duration)
        : WaitRealtime(duration.count())
    {
    }
};

} // namespace engine
