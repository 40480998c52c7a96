/*
 * Tests coroutines that a component runs across frames: when each kind of wait resumes, how nested
 * routines and errors travel, and what ends a routine early. Most cases build a scene with one
 * Host, start a routine on it, step the engine by hand and then read flags, frame numbers or a
 * journal the routine wrote. Routines write to test locals through reference parameters, so those
 * locals must outlive the routine or its last resume. Freed frames are observed through a guard
 * object kept as a local of the coroutine.
 */
#include "EngineFixture.h"
#include "LogCapture.h"

#include "engine/Delay.h"
#include "engine/EndOfFrame.h"
#include "engine/Handle.h"
#include "engine/NextFrame.h"
#include "engine/Task.h"
#include "engine/WaitRealtime.h"
#include "engine/WaitSeconds.h"
#include "engine/WaitUntil.h"

#include <gmock/gmock.h>

#include <functional>

// Coroutine lambdas here take their state as parameters, never as captures:
// a lambda's captures live in the closure, which is gone after the call,
// while parameters are copied into the coroutine frame.

using namespace engine;
using namespace enginetest;
using namespace std::chrono_literals;
using ::testing::ElementsAre;

namespace {

// Sets a flag when the frame holding it is destroyed.
struct FrameGuard {
    // Must point to a flag that outlives the coroutine frame, since the destructor writes through
    // it.
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

// A component whose routines are written by the test.
struct Host : Component {
    // Stays null unless a test wants the order of hooks, so Update and LateUpdate record nothing
    // by default.
    Journal* journal { nullptr };
    void Update() override
    {
        if (journal)
            journal->push_back("Update");
    }
    void LateUpdate() override
    {
        if (journal)
            journal->push_back("LateUpdate");
    }
};

std::int64_t CurrentFrame()
{
    return Engine::Current().time().frameCount();
}

class RoutineTest : public EngineFixture {
protected:
    Host& MakeHost()
    {
        // The names matter: the log tests below expect the path 'Main/host' in their messages.
        Node& root = LoadScene("Main", [](Node& root) { root.AddChild("host").AddComponent<Host>(); });
        return *root.Find("host")->GetComponent<Host>();
    }
};

// Loops for ever, so its frame goes only when something stops the routine. The guard then sets
// freed, which lets a test tell a destroyed frame from one that is merely no longer resumed.
Routine Ticking(int& ticks, bool& freed)
{
    FrameGuard guard { &freed };
    while (true) {
        co_await NextFrame {};
        ++ticks;
    }
}

TEST_F(RoutineTest, WaitSecondsFollowsScaledTime)
{
    struct Case {
        double timeScale;
        std::int64_t expectedFrames; // frames of 0.1 s after the one that started it
    };
    // The wait needs 1.0 s of scaled time and a step adds 0.1 s times the scale: at 0.5 that is
    // 0.05 s a frame, so 20 frames; at 2.0 it is 0.2 s, so 5.
    for (const Case c : { Case { 1.0, 10 }, Case { 0.5, 20 }, Case { 2.0, 5 } }) {
        Host& host = MakeHost();
        engine.time().SetTimeScale(c.timeScale);
        const std::int64_t startFrame = CurrentFrame();
        std::int64_t resumedAt = -1;
        host.StartRoutine([](std::int64_t& out) -> Routine {
            co_await WaitSeconds { 1.0 };
            out = CurrentFrame();
        }(resumedAt));
        // The bound of 40 steps, twice the slowest case, makes a wait that never resumes fail the
        // check below instead of hanging the test.
        for (int i = 0; i < 40 && resumedAt < 0; ++i)
            engine.Step(0.1);
        EXPECT_EQ(resumedAt - startFrame, c.expectedFrames) << "time scale " << c.timeScale;
        Scenes::Unload("Main");
        engine.time().SetTimeScale(1.0);
        // A step of no length carries out the unload without passing time, so the next case starts
        // with no "Main" loaded. The host reference is dead from here on.
        engine.Step(0);
    }
}

TEST_F(RoutineTest, ZeroTimeScaleHoldsWaitSecondsButNotWaitRealtime)
{
    Host& host = MakeHost();
    bool scaledDone = false;
    bool realDone = false;
    host.StartRoutine([](bool& done) -> Routine {
        co_await WaitSeconds { 0.5 };
        done = true;
    }(scaledDone));
    host.StartRoutine([](bool& done) -> Routine {
        co_await WaitRealtime { 0.5 };
        done = true;
    }(realDone));
    engine.time().SetTimeScale(0);
    // 60 frames of 1/60 s are a full second of real time, twice what the realtime wait needs,
    // while scaled time stands still.
    StepFrames(60);
    EXPECT_FALSE(scaledDone);
    EXPECT_TRUE(realDone);
    EXPECT_EQ(engine.time().deltaTime(), 0.0);
    EXPECT_DOUBLE_EQ(engine.time().unscaledDeltaTime(), kFrame);
    engine.time().SetTimeScale(1);
    // Half a second of scaled time, just what WaitSeconds asked for: the frozen second before it
    // must have neither counted nor ended the wait.
    StepFrames(30);
    EXPECT_TRUE(scaledDone);
}

TEST_F(RoutineTest, WaitRealtimeSeesTimePassingBetweenFrames)
{
    Host& host = MakeHost();
    bool done = false;
    host.StartRoutine([](bool& out) -> Routine {
        co_await WaitRealtime { 4 };
        out = true;
    }(done));
    // Moves the clock outside a step, as a long pause between frames would. 3.9 s and one frame of
    // 1/60 s stay under the 4 s asked for; the further 0.1 s below takes the wait past it.
    clock->Advance(3.9);
    StepFrames(1);
    EXPECT_FALSE(done);
    clock->Advance(0.1);
    StepFrames(1);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, WaitsResumeAtTheirPlaceInTheFrame)
{
    Host& host = MakeHost();
    host.journal = &journal;
    host.StartRoutine([](Journal& journal) -> Routine {
        co_await NextFrame {};
        journal.push_back("after NextFrame");
        co_await EndOfFrame {};
        journal.push_back("after EndOfFrame");
        // Posted at the end of the first frame, after that frame's queue has run, so the action
        // waits for the second frame's queue, which comes after LateUpdate and before EndOfFrame.
        Engine::Current().Post([&journal] { journal.push_back("queued"); });
        co_await EndOfFrame {};
        journal.push_back("after second EndOfFrame");
    }(journal));
    StepFrames(2);
    // The first four entries are frame one: NextFrame resumes between Update and LateUpdate,
    // EndOfFrame after both. The last four are frame two.
    EXPECT_THAT(journal,
        ElementsAre("Update", "after NextFrame", "LateUpdate", "after EndOfFrame", "Update", "LateUpdate",
            "queued", "after second EndOfFrame"));
}

TEST_F(RoutineTest, EveryWaitLastsAtLeastOneFrame)
{
    Host& host = MakeHost();
    std::vector<std::int64_t> frames;
    host.StartRoutine([](std::vector<std::int64_t>& frames) -> Routine {
        co_await WaitSeconds { 0 };
        frames.push_back(CurrentFrame());
        co_await WaitUntil { [] { return true; } };
        frames.push_back(CurrentFrame());
        co_await NextFrame {};
        frames.push_back(CurrentFrame());
    }(frames));
    const std::int64_t start = CurrentFrame();
    StepFrames(4);
    // A zero wait and a condition that already holds still cost a frame each, so a loop around
    // such a wait cannot spin within one frame. The fourth step is spare and must add nothing.
    EXPECT_THAT(frames, ElementsAre(start + 1, start + 2, start + 3));
}

TEST_F(RoutineTest, WaitUntilResumesInTheFrameTheConditionHolds)
{
    Host& host = MakeHost();
    bool ready = false;
    int checks = 0;
    std::int64_t resumedAt = -1;
    host.StartRoutine([](bool& ready, int& checks, std::int64_t& resumedAt) -> Routine {
        // Capturing by reference works here because this lambda is no coroutine: it refers to the
        // routine's parameters, and the routine's frame stays alive while it is suspended on the
        // wait.
        co_await WaitUntil { [&] {
            ++checks;
            return ready;
        } };
        resumedAt = CurrentFrame();
    }(ready, checks, resumedAt));
    StepFrames(3);
    // One check per frame and none extra when the wait began.
    EXPECT_EQ(checks, 3);
    EXPECT_EQ(resumedAt, -1);
    ready = true;
    StepFrames(1);
    EXPECT_EQ(resumedAt, CurrentFrame());
    StepFrames(2);
    // The fourth check was the one that held; once the wait is over the condition is not asked
    // again.
    EXPECT_EQ(checks, 4);
}

Routine Inner(std::vector<std::string>& steps, bool fail)
{
    steps.push_back("inner start");
    co_await NextFrame {};
    if (fail)
        throw std::runtime_error("inner failed");
    steps.push_back("inner end");
}

TEST_F(RoutineTest, NestedRoutineRunsInsideItsParentAndPassesErrorsUp)
{
    Host& host = MakeHost();
    std::vector<std::string> steps;
    // Awaiting a Routine runs it as part of the parent, which goes on in the same frame the inner
    // one ends. Frame one therefore gives "inner end", "outer after ok" and the second "inner
    // start"; frame two throws into the catch.
    host.StartRoutine([](std::vector<std::string>& steps) -> Routine {
        co_await Inner(steps, false);
        steps.push_back("outer after ok");
        try {
            co_await Inner(steps, true);
        } catch (const std::runtime_error& e) {
            steps.push_back(std::string("outer caught ") + e.what());
        }
    }(steps));
    StepFrames(3);
    EXPECT_THAT(steps,
        ElementsAre(
            "inner start", "inner end", "outer after ok", "inner start", "outer caught inner failed"));
    EXPECT_EQ(host.runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, StoppedRoutinesNeverResumeAndReleaseTheirFrames)
{
    Host& host = MakeHost();
    int ticks = 0;
    bool firstFreed = false;
    bool secondFreed = false;
    RoutineRef first = host.StartRoutine(Ticking(ticks, firstFreed));
    host.StartRoutine(Ticking(ticks, secondFreed));
    EXPECT_TRUE(first.running());
    StepFrames(1);
    // Both routines add to the same counter, so one frame gives 2. With the first stopped, the
    // next frame adds only 1, hence the 3 below.
    EXPECT_EQ(ticks, 2);

    host.StopRoutine(first);
    EXPECT_FALSE(first.running());
    // Checked before another step: StopRoutine destroys the suspended frame at once, not at the
    // next frame.
    EXPECT_TRUE(firstFreed);
    EXPECT_FALSE(secondFreed);
    StepFrames(1);
    EXPECT_EQ(ticks, 3);

    host.StopAllRoutines();
    EXPECT_TRUE(secondFreed);
    StepFrames(2);
    EXPECT_EQ(ticks, 3);
    // A stopped routine must also leave the scheduler, which would otherwise still hold an entry
    // for a frame that is gone.
    EXPECT_EQ(engine.scheduler().pendingCount(), 0u);
}

TEST_F(RoutineTest, DeactivatingTheNodeStopsRoutinesDisablingTheComponentDoesNot)
{
    Host& host = MakeHost();
    int ticks = 0;
    bool freed = false;
    host.StartRoutine(Ticking(ticks, freed));
    // Only the component is disabled and its node stays active, so the routine goes on ticking:
    // two frames, two ticks.
    host.SetEnabled(false);
    StepFrames(2);
    EXPECT_EQ(ticks, 2);
    host.node().SetActive(false);
    EXPECT_TRUE(freed);
    EXPECT_EQ(host.runningRoutineCount(), 0u);
    // Activating the node again does not bring the routine back; its frame is already destroyed,
    // so ticks stays at 2.
    host.node().SetActive(true);
    StepFrames(2);
    EXPECT_EQ(ticks, 2);
}

TEST_F(RoutineTest, RoutineMayDeactivateItsOwnNode)
{
    Host& host = MakeHost();
    bool freed = false;
    std::vector<std::string> steps;
    host.StartRoutine([](Node& self, bool& freed, std::vector<std::string>& steps) -> Routine {
        FrameGuard guard { &freed };
        co_await NextFrame {};
        // Stops the routine that is running this very line. Its frame cannot be destroyed under
        // running code, so the body goes on to its next co_await and is freed there instead of
        // being suspended again.
        self.SetActive(false);
        steps.push_back("ran on after deactivating");
        co_await NextFrame {};
        steps.push_back("must not run");
    }(host.node(), freed, steps));
    StepFrames(1);
    EXPECT_THAT(steps, ElementsAre("ran on after deactivating"));
    EXPECT_TRUE(freed);
    EXPECT_FALSE(host.node().activeSelf());
    StepFrames(2);
    EXPECT_EQ(steps.size(), 1u);
}

Task<int> SlowTask(bool& resumed, bool& freed)
{
    FrameGuard guard { &freed };
    co_await Delay { 1s };
    resumed = true;
    co_return 1;
}

TEST_F(RoutineTest, DestroyingTheOwnerCancelsTheTaskItsRoutineAwaits)
{
    Host& host = MakeHost();
    bool taskResumed = false;
    bool taskFreed = false;
    // The routine's frame owns the task it awaits, so destroying the routine has to destroy the
    // task's frame and its pending delay too.
    host.StartRoutine([](bool& resumed, bool& freed) -> Routine { co_await SlowTask(resumed, freed); }(
                                                         taskResumed, taskFreed));
    StepFrames(2);
    host.node().Destroy();
    // Destroy takes effect at the end of a frame, so the task's frame is checked only after this
    // step.
    StepFrames(1);
    EXPECT_TRUE(taskFreed);
    // 120 frames are 2 s, well past the 1 s delay, so a delay left behind would have fired by now.
    StepFrames(120);
    EXPECT_FALSE(taskResumed);
    EXPECT_EQ(engine.scheduler().pendingCount(), 0u);
}

TEST_F(RoutineTest, FailingRoutineIsLoggedWithItsComponent)
{
    LogCapture log;
    Host& host = MakeHost();
    host.StartRoutine([]() -> Routine {
        co_await NextFrame {};
        throw std::runtime_error("bad step");
    }());
    StepFrames(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Host on 'Main/host' failed: bad step"));
    EXPECT_EQ(host.runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, RoutineReachingADestroyedObjectEndsWithAWarning)
{
    LogCapture log;
    Host& host = MakeHost();
    Node& other = host.node().AddChild("other");
    host.StartRoutine([](Handle<Node> target) -> Routine {
        co_await NextFrame {}; // the frame at whose end the node goes
        co_await NextFrame {};
        target->SetName("renamed");
    }(Handle<Node>(other)));
    // The node goes at the end of the first step. The routine passes its first wait while the node
    // still lives and reaches for it in the second step, after it is gone.
    other.Destroy();
    StepFrames(2);
    // Using a dead handle ends the routine, but counts as a normal way to end: it is logged as a
    // warning, not as an error.
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Host on 'Main/host' ended: the engine::Node"));

    EXPECT_EQ(host.runningRoutineCount(), 0u);
}

TEST_F(RoutineTest, ConditionThatThrowsEndsTheWaitWithItsError)
{
    Host& host = MakeHost();
    std::string caught;
    host.StartRoutine([](std::string& caught) -> Routine {
        try {
            // The return type is spelled out because a body that only throws would be deduced as
            // void, which is no condition. The exception comes out of the co_await, inside the
            // routine's own try.
            co_await WaitUntil { []() -> bool { throw std::runtime_error("no state"); } };
        } catch (const std::runtime_error& e) {
            caught = e.what();
        }
    }(caught));
    StepFrames(1);
    EXPECT_EQ(caught, "no state");
}

TEST_F(RoutineTest, StartingOnAnInactiveNodeIsRefused)
{
    LogCapture log;
    Host& host = MakeHost();
    host.node().SetActive(false);
    bool ran = false;
    RoutineRef ref = host.StartRoutine([](bool& ran) -> Routine {
        ran = true;
        co_return;
    }(ran));
    EXPECT_FALSE(ref.running());
    // Refusal comes before the body begins, so not even the part ahead of a first co_await runs.
    EXPECT_FALSE(ran);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "routine not started"));
}

} // namespace
