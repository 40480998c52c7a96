#pragma once

#include "engine/Clock.h"

namespace engine {

// The test clock: real time advances only by what Engine::Step is given and
// by explicit Advance calls (a stall between frames), so a whole recognition
// runs in simulated seconds, the same way on every run.
class ManualClock : public Clock {
public:
    double Now() const override { return m_now; }
    void SleepUntil(double seconds) override;
    void FrameStepped(double seconds) override { m_now += seconds; }

    void Advance(double seconds);

private:
    double m_now { 0 };
};

} // namespace engine
