/*
 * Tests tasks that run without an owning component: spawned, awaited by one another, and resumed
 * by delays, frames or completions set on other threads. Spawn runs a task at once up to its first
 * real suspension, and later steps of the engine carry it on. Values and exceptions travel to
 * whoever awaits; with no awaiter, Spawn logs the failure. The last two cases use no fixture, so
 * that they can run without an engine or destroy one midway.
 */
#include "EngineFixture.h"
#include "LogCapture.h"

#include "engine/Delay.h"
#include "engine/Handle.h"
#include "engine/MainThread.h"
#include "engine/NextFrame.h"
#include "engine/Spawn.h"
#include "engine/Task.h"
#include "engine/TaskCompletion.h"

#include <gmock/gmock.h>

#include <memory>
#include <thread>

// Coroutine lambdas take their state as parameters, never as captures (the
// closure is gone after the call; parameters live in the frame).

using namespace engine;
using namespace enginetest;
using namespace std::chrono_literals;
using ::testing::ElementsAre;

namespace {

struct FrameGuard {
    // The flag is written when the frame goes, so it must outlive the task.
    bool* destroyed;
    ~FrameGuard() { *destroyed = true; }
};

std::int64_t CurrentFrame()
{
    return Engine::Current().time().frameCount();
}

class TaskTest : public EngineFixture { };

Task<int> DelayedValue(int value, std::chrono::milliseconds delay)
{
    co_await Delay { delay };
    co_return value;
}

// Finishes without ever suspending, which lets tests cover an await that is ready at once.
Task<int> Immediate(int value)
{
    co_return value;
}

TEST_F(TaskTest, DelayRunsOnRealTimeWhateverTheTimeScale)
{
    engine.time().SetTimeScale(0);
    std::int64_t resumedAt = -1;
    int value = 0;
    Spawn([](std::int64_t& at, int& value) -> Task<void> {
        value = co_await DelayedValue(5, 100ms);
        at = CurrentFrame();
    }(resumedAt, value));
    // Five frames are about 83 ms, still short of the 100 ms, and the zero time scale must neither
    // stretch nor stop the delay.
    StepFrames(5);
    EXPECT_EQ(resumedAt, -1);
    StepFrames(1);
    EXPECT_EQ(resumedAt, 6); // 6 frames of 1/60 s make the 100 ms
    EXPECT_EQ(value, 5);
    // A finished task leaves the engine's list of spawned tasks.
    EXPECT_EQ(engine.spawnedCount(), 0u);
}

TEST_F(TaskTest, AwaitedTasksGiveTheirValuesInOrder)
{
    std::vector<int> values;
    Spawn([](std::vector<int>& values) -> Task<void> {
        values.push_back(co_await Immediate(1));
        auto later = DelayedValue(2, 50ms); // lazy: starts when awaited
        values.push_back(co_await Immediate(3));
        values.push_back(co_await later);
        // A unique_ptr cannot be copied, so this compiles only if the result is moved out of the
        // task.
        auto owned = co_await []() -> Task<std::unique_ptr<int>> { co_return std::make_unique<int>(4); }();
        values.push_back(*owned);
    }(values));
    // Before a single step the task has run to the first await that suspends: 1 and 3 are there,
    // while 2 waits because its delay began only when it was awaited.
    EXPECT_THAT(values, ElementsAre(1, 3));
    // The 50 ms take three frames of 1/60 s; the fourth leaves room for rounding.
    StepFrames(4);
    EXPECT_THAT(values, ElementsAre(1, 3, 2, 4));
}

TEST_F(TaskTest, ManySynchronousAwaitsDoNotGrowTheStack)
{
    long long sum = 0;
    Spawn([](long long& sum) -> Task<void> {
        // If each finished task resumed this loop from inside its own call, 200000 rounds would
        // nest that deep and overflow the stack. No step is needed, since nothing here suspends.
        for (int i = 0; i < 200000; ++i)
            sum += co_await Immediate(1);
    }(sum));
    EXPECT_EQ(sum, 200000);
}

// The message is taken by value because it is read only after a suspension, when a temporary
// passed by the caller of Spawn would be gone.
Task<int> Failing(std::string message)
{
    co_await NextFrame {};
    throw std::out_of_range(message);
}

TEST_F(TaskTest, ExceptionsReachTheAwaiterWithTheirType)
{
    std::string caught;
    Spawn([](std::string& caught) -> Task<void> {
        try {
            // The error passes through a task in between that does not catch it, and must still
            // arrive as out_of_range rather than as a general exception.
            co_await []() -> Task<void> { co_await Failing("deep"); }();
        } catch (const std::out_of_range& e) {
            caught = std::string("out_of_range: ") + e.what();
        }
    }(caught));
    StepFrames(2);
    EXPECT_EQ(caught, "out_of_range: deep");
}

TEST_F(TaskTest, SpawnLogsFailuresAndTheRestGoesOn)
{
    LogCapture log;
    int progress = 0;
    // Spawned first, so its failure in the first frame comes ahead of the other task's work and
    // must not keep that one from its three ticks.
    Spawn(Failing("server said no"));
    Spawn([](int& progress) -> Task<void> {
        for (int i = 0; i < 3; ++i) {
            co_await NextFrame {};
            ++progress;
        }
    }(progress));
    StepFrames(3);
    EXPECT_EQ(progress, 3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "task failed: server said no"));
    EXPECT_EQ(engine.spawnedCount(), 0u);
}

TEST_F(TaskTest, TaskOutlivingItsScreenEndsWithAWarningThroughItsHandle)
{
    LogCapture log;
    struct Label : Component {
        std::string text;
    };
    Node& root = LoadScene("Screen", [](Node& root) { root.AddChild("label").AddComponent<Label>(); });
    // The handle is copied into the frame. A plain pointer to the label would dangle once the
    // screen is unloaded.
    Spawn([](Handle<Label> label) -> Task<void> {
        const int value = co_await DelayedValue(9, 100ms);
        label->text = std::to_string(value);
    }(Handle<Label>(root.Find("label")->GetComponent<Label>())));
    Scenes::Unload("Screen");
    // The unload runs in the first of these frames and the 100 ms end around the sixth, so the
    // label is already destroyed when the task reaches for it.
    StepFrames(10);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "task ended: the"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Label behind this handle has been destroyed"));
}

TEST_F(TaskTest, MisuseIsReportedAsLogicErrors)
{
    std::string error;
    Spawn([](std::string& error) -> Task<void> {
        auto task = Immediate(1);
        co_await task;
        try {
            // The first await has already taken the result, so the second throws into the task
            // instead of giving the value again.
            co_await task;
        } catch (const std::logic_error& e) {
            error = e.what();
        }
    }(error));
    EXPECT_EQ(error, "a task can be awaited only once");

    Task<int> moved = Immediate(2);
    Task<int> taken = std::move(moved);
    // The move left this task without a coroutine, which Spawn refuses; the one it moved to is
    // still good.
    EXPECT_THROW(Spawn(std::move(moved)), std::logic_error);
    EXPECT_NO_THROW(Spawn(std::move(taken)));
}

TEST_F(TaskTest, MainThreadResumesInTheAfterUpdatesQueue)
{
    struct Reporter : Component {
        Journal* journal { nullptr };
        void LateUpdate() override { journal->push_back("LateUpdate"); }
    };
    Node& root = LoadScene("Main", [](Node&) {});
    root.AddComponent<Reporter>().journal = &journal;
    Spawn([](Journal& journal) -> Task<void> {
        journal.push_back("before");
        // The task is already on the main thread here, yet it does not go straight on: it is
        // queued and resumes after the frame's LateUpdate.
        co_await MainThread {};
        journal.push_back("after");
    }(journal));
    StepFrames(1);
    EXPECT_THAT(journal, ElementsAre("before", "LateUpdate", "after"));
}

TEST_F(TaskTest, CompletionFromOtherThreadsResumesOnTheMainThread)
{
    const auto mainThread = std::this_thread::get_id();
    constexpr int kWorkers = 8;
    std::vector<std::thread> workers;
    std::vector<int> results;
    int resumedOffMain = 0;
    for (int i = 0; i < kWorkers; ++i) {
        TaskCompletion<int> completion;
        Spawn([](Task<int> reply, std::vector<int>& results, int& offMain,
                  std::thread::id mainThread) -> Task<void> {
            results.push_back(co_await std::move(reply));
            offMain += std::this_thread::get_id() != mainThread ? 1 : 0;
        }(completion.task(), results, resumedOffMain, mainThread));
        // The worker gets a copy that shares its state with this completion. The local one dies at
        // the end of the loop round, so the copy is what keeps the promise from breaking before
        // the result is set.
        workers.emplace_back([completion, i] { completion.SetResult(i * 10); });
    }
    // Even with each result already set, the results stay empty until the frame below, so the
    // vector is touched by the main thread alone and needs no lock.
    for (auto& worker : workers)
        worker.join();
    EXPECT_TRUE(results.empty()); // nothing resumes before the frame's queue
    StepFrames(1);
    ASSERT_EQ(results.size(), static_cast<std::size_t>(kWorkers));
    // The workers finish in no fixed order, so the values are sorted first; they are 0, 10 and on
    // up to 7 * 10 = 70.
    std::sort(results.begin(), results.end());
    EXPECT_EQ(results.front(), 0);
    EXPECT_EQ(results.back(), 70);
    EXPECT_EQ(resumedOffMain, 0);
}

TEST_F(TaskTest, FirstCompletionWinsAndErrorsTravelToo)
{
    TaskCompletion<std::string> completion;
    std::string outcome;
    Spawn([](Task<std::string> reply, std::string& outcome) -> Task<void> {
        outcome = co_await std::move(reply);
    }(completion.task(), outcome));
    // The return value tells whether this call was the one that settled the completion; later
    // results and errors are turned away and change nothing.
    EXPECT_TRUE(completion.SetResult("first"));
    EXPECT_FALSE(completion.SetResult("second"));
    EXPECT_FALSE(completion.SetException(std::make_exception_ptr(std::runtime_error("late"))));
    StepFrames(1);
    EXPECT_EQ(outcome, "first");

    TaskCompletion<void> failing;
    Spawn([](Task<void> reply, std::string& outcome) -> Task<void> {
        try {
            co_await std::move(reply);
        } catch (const std::runtime_error& e) {
            outcome = e.what();
        }
    }(failing.task(), outcome));
    failing.SetException(std::make_exception_ptr(std::runtime_error("transfer failed")));
    StepFrames(1);
    EXPECT_EQ(outcome, "transfer failed");
}

TEST_F(TaskTest, DroppedCompletionFailsTheAwaiterInsteadOfHangingIt)
{
    std::string outcome;
    {
        TaskCompletion<int> completion;
        Spawn([](Task<int> reply, std::string& outcome) -> Task<void> {
            try {
                co_await std::move(reply);
                outcome = "value";
            } catch (const BrokenPromise&) {
                outcome = "broken";
            }
        }(completion.task(), outcome));
        // One copy dies on another thread and the last at the end of the block. Only when no copy
        // is left can no result come, and then the awaiter gets BrokenPromise.
        std::thread([copy = completion] { (void)copy; }).join();
    }
    StepFrames(1);
    EXPECT_EQ(outcome, "broken");
}

TEST(TaskWithoutEngine, SpawnAndCompletionsAreRefused)
{
    bool freed = false;
    // Calling the lambda only creates the frame. The body waits until the task is started, so the
    // guard does not exist yet.
    auto task = [](bool& freed) -> Task<void> {
        FrameGuard guard { &freed };
        co_return;
    }(freed);
    EXPECT_THROW(Spawn(std::move(task)), std::logic_error);
    // The flag would be true had the body run even once, because the guard would have been built
    // and then destroyed.
    EXPECT_FALSE(freed); // never ran (and its frame went with the refused argument)
    EXPECT_THROW(TaskCompletion<int> {}, std::logic_error);
}

TEST(TaskShutdown, PendingTasksAreDroppedAndLateCompletionsAreHarmless)
{
    bool freed = false;
    bool resumed = false;
    // Held by pointer because a completion can be made only while an engine exists, yet this one
    // has to outlive the engine.
    std::unique_ptr<TaskCompletion<int>> completion;
    {
        Engine engine;
        completion = std::make_unique<TaskCompletion<int>>();
        Spawn([](Task<int> reply, bool& freed, bool& resumed) -> Task<void> {
            FrameGuard guard { &freed };
            co_await std::move(reply);
            resumed = true;
        }(completion->task(), freed, resumed));
        engine.Step(kFrame);
    }
    // Destroying the engine destroyed the suspended frame with its locals, so the guard ran
    // although the task never got past its co_await.
    EXPECT_TRUE(freed);
    // Still true, because this is the first call to settle the completion, even though its awaiter
    // is gone.
    EXPECT_TRUE(completion->SetResult(1)); // nowhere to deliver: dropped
    EXPECT_FALSE(resumed);
}

} // namespace
