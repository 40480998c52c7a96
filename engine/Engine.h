#pragma once

// The runtime the app lives in.
//
// One Engine exists at a time; while it does, Engine::Current() returns it
// (it throws std::logic_error when there is none). Code that is not handed
// the engine (screens, singletons, the static Scenes and Time helpers,
// FindObjectOfType, the awaitables) reaches it that way. All of it runs on
// the main thread; other threads only Post to mainThreadQueue() or complete
// a TaskCompletion.
//
// Every Step(dt) runs one frame, in this order:
//   1. time advances (frameCount, deltaTime, time, unscaledTime)
//   2. scene loads and unloads requested before this frame complete; the
//      new scenes' components get Awake/OnEnable right after their builder
//   3. Start of the components enabled since the last start phase
//   4. Update
//   5. routine and task waits that are due (WaitSeconds, WaitRealtime,
//      NextFrame, WaitUntil, Delay)
//   6. LateUpdate
//   7. the after-updates queue (mainThreadQueue(), TaskCompletion results,
//      MainThread{})
//   8. EndOfFrame waits
//   9. deferred destruction (Node::Destroy, Component::Destroy)
// Awake/OnEnable otherwise run at once: AddComponent on a live node,
// SetActive(true), Instantiate once its template is built.
//
// Routines or tasks?
//   Routine  frame-stepped, belongs to a component (StartRoutine), stops when
//            the node is deactivated or destroyed. For UI choreography:
//            waits in seconds or frames.
//   Task<T>  an asynchronous operation with a result or an exception, owned
//            by whoever awaits it; Spawn(task) starts one nobody awaits and
//            logs its failure. For service calls and anything with a reply.
//            Tasks always resume on the main thread. A task that outlives its
//            screen keeps Handles, not pointers: a destroyed object raises
//            DestroyedObject, which ends only that task.
//   Either way, a coroutine lambda takes what it needs as parameters and
//   captures nothing: the closure is gone once the call returns.
//   A Routine may co_await a Task (stopping the routine drops the task) and
//   a Task may co_await an Operation, a Delay or any routine wait.
//
// Scenes: Scenes::Register a builder per scene name, LoadAdditive / Unload
// (done next frame), Scenes::Find("Scene/path/to/node"), FindObjectOfType<T>.
// Nodes made by code at run time: Scenes::CreateNode (first loaded scene) or
// Scenes::CreateKeptNode (survives every unload).
//
// Tests build an Engine on a ManualClock and Step it; the app uses
// SteadyClock and Run(60, shouldStop).

#include "engine/Clock.h"
#include "engine/EngineConfig.h"
#include "engine/FrameScheduler.h"
#include "engine/Lifecycle.h"
#include "engine/MainThreadQueue.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"

#include <functional>
#include <memory>
#include <vector>

namespace engine {

class CoroutineScope;

class Engine {
public:
    explicit Engine(std::shared_ptr<Clock> clock = nullptr, EngineConfig config = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Current();
    static Engine* TryCurrent();

    // Runs one frame of `seconds` (at least 0).
    void Step(double seconds);
    // Steps frames at `framesPerSecond`, sleeping on the clock between them,
    // until `shouldStop` says so (asked before every frame). A frame's
    // delta is the real time since the previous frame began.
    void Run(double framesPerSecond, const std::function<bool()>& shouldStop);

    Time& time() { return m_time; }
    const Time& time() const { return m_time; }
    Clock& clock() { return *m_clock; }
    SceneManager& scenes() { return m_scenes; }
    const EngineConfig& config() const { return m_config; }

    MainThreadQueue& mainThreadQueue() { return *m_mainThreadQueue; }
    // For code on other threads that may outlive the engine: a weak
    // reference that simply fails to lock once the engine is gone.
    std::weak_ptr<MainThreadQueue> mainThreadQueueRef() const { return m_mainThreadQueue; }
    void Post(MainThreadQueue::Action action) { m_mainThreadQueue->Post(std::move(action)); }

    Lifecycle& lifecycle() { return m_lifecycle; }
    FrameScheduler& scheduler() { return m_scheduler; }

    // Keeps a spawned task's scope until it ends; see Spawn.
    void AdoptSpawned(std::shared_ptr<CoroutineScope> scope);
    void ForgetSpawned(const CoroutineScope* scope);
    std::size_t spawnedCount() const { return m_spawned.size(); }

    bool inStep() const { return m_inStep; }
    bool shuttingDown() const { return m_shuttingDown; }

private:
    // One frame; `alreadyPassed` when the clock has moved by its seconds
    // (Run's frames), so that a manual clock is not moved twice.
    void StepFrame(double seconds, bool alreadyPassed);

    std::shared_ptr<Clock> m_clock;
    EngineConfig m_config;
    Time m_time;
    std::shared_ptr<MainThreadQueue> m_mainThreadQueue { std::make_shared<MainThreadQueue>() };
    FrameScheduler m_scheduler;
    Lifecycle m_lifecycle;
    SceneManager m_scenes;
    std::vector<std::shared_ptr<CoroutineScope>> m_spawned;
    bool m_inStep { false };
    bool m_shuttingDown { false };
};

} // namespace engine
