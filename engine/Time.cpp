/*
 * Accumulates scaled and unscaled time from the durations given to BeginFrame, while real time is
 * read from the clock.
 */
#include "engine/Time.h"

#include "engine/Engine.h"

#include <cmath>
#include <stdexcept>

namespace engine {

Time::Time(const Clock& clock)
    : m_clock(clock)
    , m_startReading(clock.Now())
{
}

Time& Time::Current()
{
    return Engine::Current().time();
}

double Time::realtimeSinceStartup() const
{
    return m_clock.Now() - m_startReading;
}

void Time::SetTimeScale(double scale)
{
    // The negated comparison also catches NaN.
    if (!(scale >= 0) || !std::isfinite(scale))
        throw std::invalid_argument("time scale must be a finite number of at least 0");
    m_timeScale = scale;
}

void Time::BeginFrame(double seconds)
{
    ++m_frameCount;
    m_unscaledDeltaTime = seconds;
    // At scale 0.5, a 0.02 second frame adds 0.01 to m_time.
    m_deltaTime = seconds * m_timeScale;
    m_unscaledTime += seconds;
    m_time += m_deltaTime;
}

} // namespace engine
