/*
 * Moves simulated time without waiting: sleeping jumps to the target, and a target already past
 * leaves the time unchanged.
 */
#include "engine/ManualClock.h"

#include <stdexcept>

namespace engine {

void ManualClock::SleepUntil(double seconds)
{
    if (seconds > m_now)
        m_now = seconds;
}

void ManualClock::Advance(double seconds)
{
    if (seconds < 0)
        throw std::invalid_argument("ManualClock::Advance: time cannot go backwards");
    m_now += seconds;
}

} // namespace engine
