/*
 * Checks that actions handed over from another thread wait for the engine's next step and then run
 * on the thread that steps it, in the order given. The runner depends on the engine's queue, so
 * the last test covers a runner that outlives its engine.
 */
#include "app/net/MainThreadRunner.h"

#include "app/base/ArgumentNullError.h"

#include "support/ScopedLogRecorder.h"

#include "engine/Engine.h"
#include "engine/ManualClock.h"
#include "engine/Node.h"
#include "engine/Scenes.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

using ::testing::ElementsAre;

namespace {

class MainThreadRunnerTest : public ::testing::Test {
protected:
    MainThreadRunnerTest()
    {
        // The scene must be registered before it can be loaded by name.
        engine::Scenes::Register("Main", [](engine::Node&) {});
        engine::Scenes::LoadAdditive("Main");
        engine.Step(1.0 / 60);
    }

    // Declared before the engine, whose initializer uses it; members are built in this order.
    std::shared_ptr<engine::ManualClock> clock { std::make_shared<engine::ManualClock>() };
    engine::Engine engine { clock };
};

TEST_F(MainThreadRunnerTest, ActionsFromAnyThreadRunInOrderAfterTheFramesUpdates)
{
    quorin::MainThreadRunner* runner = quorin::MainThreadRunner::Instance();
    ASSERT_NE(runner, nullptr);
    EXPECT_EQ(quorin::MainThreadRunner::Instance(), runner) << "one runner";
    std::vector<int> ran;
    const auto mainThread = std::this_thread::get_id();
    bool allOnMainThread = true;
    std::thread other([&] {
        for (int i = 0; i < 3; ++i)
            runner->executeAfterUpdates([&, i] {
                ran.push_back(i);
                allOnMainThread = allOnMainThread && std::this_thread::get_id() == mainThread;
            });
    });
    // Joining first means that all three actions are queued, and that `ran` is never touched by
    // two threads at once.
    other.join();
    // Handing over alone runs nothing; the step below does.
    EXPECT_TRUE(ran.empty());
    engine.Step(1.0 / 60);
    EXPECT_THAT(ran, ElementsAre(0, 1, 2));
    EXPECT_TRUE(allOnMainThread);
}

TEST_F(MainThreadRunnerTest, AnEmptyActionIsRefused)
{
    EXPECT_THROW(
        quorin::MainThreadRunner::Instance()->executeAfterUpdates(nullptr), quorin::ArgumentNullError);
}

// A runner kept past its app (a free node, a thread that still holds it)
// finds the queue gone: the action cannot run, and the log says so.
TEST(MainThreadRunner, AnActionHandedOverAfterTheEngineEndedIsDroppedWithAWarning)
{
    testing_support::ScopedLogRecorder log;
    // Owned outside the engine's block, so the component is still alive when the engine is
    // destroyed.
    auto holder = std::make_unique<engine::Node>("runner");
    quorin::MainThreadRunner* runner = nullptr;
    {
        engine::Engine ended { std::make_shared<engine::ManualClock>() };
        runner = &holder->AddComponent<quorin::MainThreadRunner>();
    }
    bool ran = false;
    runner->executeAfterUpdates([&] { ran = true; });
    EXPECT_FALSE(ran);
    EXPECT_TRUE(log.recorder().Contains(engine::LogLevel::Warning,
        "main-thread runner: the engine's queue is gone, an action handed over is dropped"));
}

} // namespace
