#pragma once

#include "engine/MainThreadQueue.h"

#include <chrono>
#include <functional>
#include <thread>

namespace testing_http {

// Plays the frame loop for transport tests: drains the main-thread queue
// until `done` holds. The deadline only keeps a broken transport from hanging
// the suite; no test depends on how fast anything is.
inline bool DrainUntil(engine::MainThreadQueue& queue, const std::function<bool()>& done)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        queue.Drain();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace testing_http
