/*
 * Calls a step function at a steady rate, taking time and sleep from the pacing it was given. Each
 * round sleeps until the planned start, passes on the time since the previous start, and plans the
 * next one.
 */
#include "app/FrameLoop.h"

#include <thread>

namespace quorin {

FrameLoop::Pacing FrameLoop::RealPacing()
{
    return { [] { return Clock::now(); }, [](Clock::time_point until) { std::this_thread::sleep_until(until); } };
}

FrameLoop::FrameLoop(FrameLoopConfig config, Pacing pacing)
    : m_config(config)
    , m_pacing(std::move(pacing))
{
}

long long FrameLoop::Run(const std::function<void(double)>& step, const std::function<bool()>& shouldStop,
    std::optional<long long> maxFrames)
{
    const auto period = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(1.0 / m_config.framesPerSecond));
    long long frames = 0;
    // Set one period back, so the first step gets a normal delta, about 0.0167 s at 60 fps,
    // instead of zero.
    Clock::time_point previousStart = m_pacing.now() - period;
    Clock::time_point nextStart = m_pacing.now();
    while ((!maxFrames || frames < *maxFrames) && !shouldStop()) {
        m_pacing.sleepUntil(nextStart);
        const Clock::time_point start = m_pacing.now();
        step(std::chrono::duration<double>(start - previousStart).count());
        ++frames;
        previousStart = start;
        // Counts from the planned start, so small sleep delays do not add up. With a 10 ms period,
        // a frame begun at 0 that ends at 25 has missed the slot at 10: the next starts at 25 and
        // the one after is planned for 35.
        nextStart += period;
        if (nextStart < m_pacing.now())
            nextStart = m_pacing.now();
    }
    return frames;
}

} // namespace quorin
