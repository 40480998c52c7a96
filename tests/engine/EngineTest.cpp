/*
 * Steps the engine by hand or through Run on a manual clock and compares frame counts, scaled and
 * unscaled times and the clock's own time, so the expected numbers do not depend on how fast the
 * machine is. The fixture keeps one engine alive for the whole of a test, which is why the tests
 * for having no engine and for the real clock use plain TEST.
 */
#include "EngineFixture.h"

#include "engine/NextFrame.h"
#include "engine/SteadyClock.h"

#include <gmock/gmock.h>

using namespace engine;
using namespace enginetest;

namespace {

class EngineTest : public EngineFixture { };

TEST_F(EngineTest, ClocksAdvanceByWhatEachStepIsGiven)
{
    const Time& time = engine.time();
    EXPECT_EQ(time.frameCount(), 0);
    engine.Step(0.25);
    // The scale counts from the next step on: 0.25 at scale 1, then 0.5 doubled to 1.0, while
    // unscaled time adds up to 0.75.
    engine.time().SetTimeScale(2);
    engine.Step(0.5);
    EXPECT_EQ(time.frameCount(), 2);
    EXPECT_DOUBLE_EQ(time.unscaledTime(), 0.75);
    EXPECT_DOUBLE_EQ(time.time(), 0.25 + 1.0);
    EXPECT_DOUBLE_EQ(time.deltaTime(), 1.0);
    EXPECT_DOUBLE_EQ(time.unscaledDeltaTime(), 0.5);
    EXPECT_DOUBLE_EQ(time.realtimeSinceStartup(), 0.75);
    // Moving the clock without a step changes real time only; the frame times stay as the last
    // step left them.
    clock->Advance(2);
    EXPECT_DOUBLE_EQ(time.realtimeSinceStartup(), 2.75);
    EXPECT_DOUBLE_EQ(time.unscaledTime(), 0.75);
    EXPECT_EQ(&Time::Current(), &engine.time());
}

TEST_F(EngineTest, RejectsImpossibleTimes)
{
    for (double bad : { -0.1, std::numeric_limits<double>::infinity(), std::nan("") })
        EXPECT_THROW(engine.Step(bad), std::invalid_argument) << bad;
    for (double bad : { -1.0, std::nan("") })
        EXPECT_THROW(engine.time().SetTimeScale(bad), std::invalid_argument) << bad;
    EXPECT_THROW(clock->Advance(-1), std::invalid_argument);
    EXPECT_EQ(engine.time().frameCount(), 0);
    EXPECT_THROW(engine.Run(0, [] { return true; }), std::invalid_argument);
}

TEST_F(EngineTest, OneEngineAtATimeReachableAsCurrent)
{
    EXPECT_EQ(&Engine::Current(), &engine);
    // The refused engine must not replace the current one, not even after its constructor has
    // thrown.
    EXPECT_THROW(Engine second, std::logic_error);
    EXPECT_EQ(&Engine::Current(), &engine);
}

TEST(EngineCurrent, NoEngineMeansALogicError)
{
    EXPECT_EQ(Engine::TryCurrent(), nullptr);
    EXPECT_THROW(Engine::Current(), std::logic_error);
}

TEST_F(EngineTest, StepInsideAFrameIsRefused)
{
    struct Recursive : Component {
        bool refused { false };
        void Update() override
        {
            // Caught inside Update so that the outer step can finish and count its one frame.
            try {
                Engine::Current().Step(0.1);
            } catch (const std::logic_error&) {
                refused = true;
            }
        }
    };
    Node& root = LoadScene("Main", [](Node& root) { root.AddComponent<Recursive>(); });
    EXPECT_TRUE(root.GetComponent<Recursive>()->refused);
    EXPECT_EQ(engine.time().frameCount(), 1);
}

TEST_F(EngineTest, RunPacesFramesOnTheClockUntilAskedToStop)
{
    int asked = 0;
    // The question comes before each frame, so the 31st answer stops the loop after 30 frames.
    engine.Run(60, [&] { return ++asked > 30; });
    EXPECT_EQ(engine.time().frameCount(), 30);
    EXPECT_NEAR(engine.time().unscaledTime(), 0.5, 1e-9);
    EXPECT_NEAR(engine.time().realtimeSinceStartup(), 0.5, 1e-9);
}

TEST_F(EngineTest, RunCountsTheTimeSpentBetweenFramesInTheNextFrame)
{
    int asked = 0;
    engine.Run(60, [&] {
        // The host stalls for a quarter of a second after the first frame.
        if (++asked == 2)
            clock->Advance(0.25);
        return asked > 3;
    });
    EXPECT_EQ(engine.time().frameCount(), 3);
    // The second frame took in the stall, so the third is back to the usual length.
    EXPECT_NEAR(engine.time().deltaTime(), 1.0 / 60, 1e-9);
    EXPECT_NEAR(engine.time().unscaledTime(), 0.25 + 3.0 / 60, 1e-9);
    EXPECT_NEAR(engine.time().realtimeSinceStartup(), engine.time().unscaledTime(), 1e-9)
        << "the app's time keeps up with the clock";
}

TEST(SteadyClockTest, MovesForwardAndSleepsUntilTheDeadline)
{
    SteadyClock clock;
    const double start = clock.Now();
    clock.SleepUntil(start + 0.002);
    EXPECT_GE(clock.Now(), start + 0.002);
}

} // namespace
