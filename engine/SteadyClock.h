#pragma once

#include "engine/Clock.h"

#include <chrono>

namespace engine {

// The app's clock: the system's monotonic clock, in seconds since the clock
// was made.
class SteadyClock : public Clock {
public:
    double Now() const override;
    void SleepUntil(double seconds) override;

private:
    std::chrono::steady_clock::time_point m_origin { std::chrono::steady_clock::now() };
};

} // namespace engine
