#pragma once

namespace engine {

// The source of real time for the engine: realtimeSinceStartup and
// WaitRealtime read it, and Engine::Run paces frames with it.
class Clock {
public:
    virtual ~Clock() = default;

    // Seconds on a monotonic scale; only differences mean anything.
    virtual double Now() const = 0;
    // Blocks (or, for a manual clock, jumps) until Now() reaches `seconds`.
    virtual void SleepUntil(double seconds) = 0;
    // Told after every Engine::Step with the step's duration.
    virtual void FrameStepped(double /*seconds*/) { }
};

} // namespace engine
