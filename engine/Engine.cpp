#include "engine/Engine.h"

#include "engine/CoroutineScope.h"
#include "engine/ManualClock.h"

#include <cmath>
#include <optional>
#include <stdexcept>
#include <utility>

namespace engine {
namespace {

// Main thread only, like everything that reads it.
Engine* currentEngine = nullptr;

std::shared_ptr<Clock> OrManualClock(std::shared_ptr<Clock> clock)
{
    return clock ? std::move(clock) : std::make_shared<ManualClock>();
}

} // namespace

Engine::Engine(std::shared_ptr<Clock> clock, EngineConfig config)
    : m_clock(OrManualClock(std::move(clock)))
    , m_config(config)
    , m_time(*m_clock)
{
    // Throwing from the constructor means the destructor never runs, so the engine already
    // registered stays current.
    if (currentEngine)
        throw std::logic_error("an engine is already running; only one may exist at a time");
    currentEngine = this;
}

Engine::~Engine()
{
    m_shuttingDown = true;
    m_scenes.TearDownAll();
    // The list is detached first, so a ForgetSpawned call made while a scope stops cannot alter
    // the vector being walked.
    for (auto& scope : std::exchange(m_spawned, {}))
        scope->Stop();
    m_scheduler.Clear();
    // Cleared last, so code run by the teardown above can still reach Engine::Current().
    currentEngine = nullptr;
}

Engine& Engine::Current()
{
    if (!currentEngine)
        throw std::logic_error("no engine is running");
    return *currentEngine;
}

Engine* Engine::TryCurrent()
{
    return currentEngine;
}

void Engine::Step(double seconds)
{
    StepFrame(seconds, false);
}

void Engine::StepFrame(double seconds, bool alreadyPassed)
{
    if (m_inStep)
        throw std::logic_error("Engine::Step called from inside a frame");
    if (!std::isfinite(seconds) || seconds < 0)
        throw std::invalid_argument("a frame lasts a finite number of seconds, at least 0");
    m_inStep = true;
    struct Leave {
        bool& inStep;
        ~Leave() { inStep = false; }
    } leave { m_inStep };

    m_time.BeginFrame(seconds);
    if (!alreadyPassed)
        m_clock->FrameStepped(seconds);
    m_scenes.RunDueOperations();
    m_lifecycle.RunStarts();
    m_lifecycle.RunUpdates();
    m_scheduler.ResumeDueFrameWaits(m_time.frameCount());
    m_lifecycle.RunLateUpdates();
    m_mainThreadQueue->Drain();
    m_scheduler.ResumeEndOfFrameWaits();
    m_lifecycle.RunDeferredDestruction();
    m_lifecycle.EndFrame();
}

void Engine::Run(double framesPerSecond, const std::function<bool()>& shouldStop)
{
    if (!std::isfinite(framesPerSecond) || framesPerSecond <= 0)
        throw std::invalid_argument("Engine::Run needs a positive frame rate");
    const double frameSeconds = 1.0 / framesPerSecond;
    // A frame lasts from its start to the next one's, the host's work
    // between them included (presenting, a script's look at the screen):
    // leaving that out would let the app's time fall behind the clock.
    std::optional<double> lastStart;
    while (!shouldStop()) {
        const double frameStart = m_clock->Now();
        // The clock has already moved by the time since the last frame: a
        // manual one is not moved again.
        StepFrame(lastStart ? frameStart - *lastStart : frameSeconds, lastStart.has_value());
        lastStart = frameStart;
        m_clock->SleepUntil(frameStart + frameSeconds);
    }
}

void Engine::AdoptSpawned(std::shared_ptr<CoroutineScope> scope)
{
    m_spawned.push_back(std::move(scope));
}

void Engine::ForgetSpawned(const CoroutineScope* scope)
{
    std::erase_if(m_spawned, [scope](const auto& held) { return held.get() == scope; });
}

} // namespace engine
