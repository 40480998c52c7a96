// One engine frame over a screen-sized tree: 10 000 nodes, 2 000 of them
// with a component that does a little work every Update, as list rows and
// tweens do. Reports the time per frame and its share of the 60 fps budget.

#include "engine/Engine.h"
#include "engine/NextFrame.h"
#include "engine/Node.h"
#include "engine/Scenes.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace {

constexpr double kFrameSeconds = 1.0 / 60;
constexpr double kFrameBudgetSeconds = 0.0167;
constexpr int kNodes = 10000;
constexpr int kUpdating = 2000;
constexpr int kRows = 100;

// Moves its node a little every frame, the kind of work a tween does.
class Drifter : public engine::Component {
protected:
    void Update() override
    {
        auto& rect = node().rect();
        rect.position.y += 0.5f;
        if (rect.position.y > 844.0f)
            rect.position.y = 0.0f;
    }
};

// Waits a frame, forever: the cost of a routine step through the scheduler.
class Waiter : public engine::Component {
protected:
    void Start() override { StartRoutine(Loop()); }

private:
    engine::Routine Loop()
    {
        while (true)
            co_await engine::NextFrame {};
    }
};

// Static content (labels, images): present in the tree, no per-frame work.
class Decoration : public engine::Component { };

// 100 rows of 99 cells: 10 000 nodes under the scene root, 2 000 of the
// cells spread evenly among them updating.
void BuildScreen(engine::Node& root)
{
    const int cellsPerRow = kNodes / kRows - 1;
    const int cells = kRows * cellsPerRow;
    int index = 0;
    for (int r = 0; r < kRows; ++r) {
        engine::Node& row = root.AddChild("row" + std::to_string(r));
        row.AddComponent<Decoration>();
        for (int c = 0; c < cellsPerRow; ++c, ++index) {
            engine::Node& cell = row.AddChild("cell" + std::to_string(c));
            if (index * kUpdating % cells < kUpdating)
                cell.AddComponent<Drifter>();
            else
                cell.AddComponent<Decoration>();
        }
    }
}

void ReportBudget(benchmark::State& state, std::chrono::duration<double> elapsed)
{
    // The share of a 60 fps frame that one step takes.
    const double secondsPerFrame = elapsed.count() / static_cast<double>(state.iterations());
    state.counters["budget_fraction"] = secondsPerFrame / kFrameBudgetSeconds;
    state.counters["budget_percent"] = 100 * secondsPerFrame / kFrameBudgetSeconds;
}

void StepFrames(benchmark::State& state, engine::Engine& engine)
{
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        engine.Step(kFrameSeconds);
    ReportBudget(state, std::chrono::steady_clock::now() - start);
}

void BM_EngineFrame(benchmark::State& state)
{
    engine::Engine engine;
    engine::Scenes::Register("Bench", BuildScreen);
    engine::Scenes::LoadAdditive("Bench");
    engine.Step(kFrameSeconds);
    if (engine.lifecycle().updatingCount() != kUpdating)
        state.SkipWithError("the screen did not build the expected components");
    StepFrames(state, engine);
    state.counters["nodes"] = kNodes;
    state.counters["updating"] = kUpdating;
}
BENCHMARK(BM_EngineFrame)->UseRealTime()->Unit(benchmark::kMicrosecond);

// The same screen with one more child per updating cell running a routine
// that resumes every frame.
void BM_EngineFrameWithRoutines(benchmark::State& state)
{
    engine::Engine engine;
    engine::Scenes::Register("Bench", [](engine::Node& root) {
        BuildScreen(root);
        for (int i = 0; i < kUpdating; ++i)
            root.AddChild("waiter").AddComponent<Waiter>();
    });
    engine::Scenes::LoadAdditive("Bench");
    engine.Step(kFrameSeconds);
    if (engine.scheduler().pendingCount() != kUpdating)
        state.SkipWithError("the routines did not start");
    StepFrames(state, engine);
    state.counters["routines"] = kUpdating;
}
BENCHMARK(BM_EngineFrameWithRoutines)->UseRealTime()->Unit(benchmark::kMicrosecond);

// Loading the 10 000-node screen (builder, Awake, OnEnable, Start) and
// unloading it again (OnDisable, OnDestroy, deletion): two frames.
void BM_SceneLoadAndUnload(benchmark::State& state)
{
    engine::Engine engine;
    engine::Scenes::Register("Bench", BuildScreen);
    for (auto _ : state) {
        engine::Scenes::LoadAdditive("Bench");
        engine.Step(kFrameSeconds);
        engine::Scenes::Unload("Bench");
        engine.Step(kFrameSeconds);
    }
    if (engine::Scenes::IsLoaded("Bench"))
        state.SkipWithError("the screen did not unload");
}
BENCHMARK(BM_SceneLoadAndUnload)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
