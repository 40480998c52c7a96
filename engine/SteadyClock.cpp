/*
 * Measures seconds from m_origin, so a deadline for SleepUntil is on the same scale as a reading
 * from Now.
 */
#include "engine/SteadyClock.h"

#include <thread>

namespace engine {

double SteadyClock::Now() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - m_origin).count();
}

void SteadyClock::SleepUntil(double seconds)
{
    // The cast truncates to whole clock ticks.
    const auto deadline = m_origin
        + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(seconds));
    std::this_thread::sleep_until(deadline);
}

} // namespace engine
