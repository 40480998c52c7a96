#pragma once

#include <chrono>
#include <functional>
#include <optional>

namespace quorin {

struct FrameLoopConfig {
    // Frames per second the app aims at: the rate phone screens refresh at.
    double framesPerSecond { 60.0 };
};

// Runs frames at a steady rate on the calling thread. A frame that overruns
// its slot is followed at once by the next one, and the schedule restarts
// from there instead of rushing to catch up.
class FrameLoop {
public:
    using Clock = std::chrono::steady_clock;

    // Time and sleep are handed in so tests can run the loop on fake time.
    struct Pacing {
        std::function<Clock::time_point()> now { [] { return Clock::now(); } };
        std::function<void(Clock::time_point)> sleepUntil { [](Clock::time_point) {} };
    };
    static Pacing RealPacing();

    explicit FrameLoop(FrameLoopConfig config = {}, Pacing pacing = RealPacing());

    // Calls `step(seconds since the previous frame began)` once per frame
    // until `shouldStop()` says so (asked before every frame) or `maxFrames`
    // have run. Returns how many frames ran.
    long long Run(const std::function<void(double deltaSeconds)>& step, const std::function<bool()>& shouldStop,
        std::optional<long long> maxFrames = std::nullopt);

private:
    FrameLoopConfig m_config;
    Pacing m_pacing;
};

} // namespace quorin
