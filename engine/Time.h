#pragma once

#include "engine/Clock.h"

#include <cstdint>

namespace engine {

// The frame clocks. Scaled time and frame durations advance once per frame,
// at its start; real time is read from the clock when asked.
class Time {
public:
    explicit Time(const Clock& clock);

    // The current engine's clocks (Engine::Current().time()).
    static Time& Current();

    // Seconds of scaled time since the engine started, as of this frame.
    double time() const { return m_time; }
    // Seconds of frame time since the engine started, ignoring the scale.
    double unscaledTime() const { return m_unscaledTime; }
    // Seconds of real time since the engine started.
    double realtimeSinceStartup() const;
    // This frame's duration, scaled.
    double deltaTime() const { return m_deltaTime; }
    double unscaledDeltaTime() const { return m_unscaledDeltaTime; }

    double timeScale() const { return m_timeScale; }
    // 0 pauses scaled time (WaitSeconds, deltaTime); real time goes on.
    void SetTimeScale(double scale);

    // Frames begun so far: 1 during the first Step.
    std::int64_t frameCount() const { return m_frameCount; }

    // Called by the engine at the start of every frame.
    void BeginFrame(double seconds);

private:
    const Clock& m_clock;
    double m_startReading { 0 };
    double m_time { 0 };
    double m_unscaledTime { 0 };
    double m_deltaTime { 0 };
    double m_unscaledDeltaTime { 0 };
    double m_timeScale { 1 };
    std::int64_t m_frameCount { 0 };
};

} // namespace engine
