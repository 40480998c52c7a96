/*
 * Tests the queue that takes actions posted from several threads and runs them on the thread that
 * drains it. The cases cover order and count under concurrent posting, posting from inside a
 * running action, and actions that throw. Drain returns how many actions it took, and the tests
 * compare that with what the actions themselves recorded.
 */
#include "LogCapture.h"

#include "engine/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>

using namespace engine;
using namespace enginetest;

namespace {

TEST(MainThreadQueueTest, ActionsFromManyThreadsRunOnceInTheirThreadsOrder)
{
    constexpr int kThreads = 8;
    constexpr int kPerThread = 2000;
    MainThreadQueue queue;
    std::vector<std::pair<int, int>> ran; // touched only by the draining thread
    std::vector<std::thread> posters;
    for (int t = 0; t < kThreads; ++t) {
        posters.emplace_back([&queue, &ran, t] {
            for (int i = 0; i < kPerThread; ++i)
                queue.Post([&ran, t, i] { ran.emplace_back(t, i); });
        });
    }
    std::size_t drained = 0;
    // Drain while they post, as the frame loop would.
    for (int frame = 0; frame < 50; ++frame)
        drained += queue.Drain();
    for (auto& poster : posters)
        poster.join();
    // With the posters joined, this last drain takes what the fifty above left, so the sum must be
    // 8 * 2000 = 16000.
    drained += queue.Drain();

    EXPECT_EQ(drained, static_cast<std::size_t>(kThreads * kPerThread));
    ASSERT_EQ(ran.size(), static_cast<std::size_t>(kThreads * kPerThread));
    std::map<int, int> next;
    for (auto [thread, index] : ran) {
        // The first lookup for a thread gives 0, so its indexes must run 0, 1, 2 and on; how the
        // threads interleave is left open.
        EXPECT_EQ(index, next[thread]) << "thread " << thread;
        next[thread] = index + 1;
    }
    EXPECT_EQ(queue.Pending(), 0u);
}

TEST(MainThreadQueueTest, ActionsPostedWhileDrainingWaitForTheNextDrain)
{
    MainThreadQueue queue;
    int runs = 0;
    queue.Post([&] {
        ++runs;
        // Posted from inside a drain, so it stays pending until the next one.
        queue.Post([&] { ++runs; });
    });
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(queue.Pending(), 1u);
    EXPECT_EQ(queue.Drain(), 1u);
    EXPECT_EQ(runs, 2);
}

TEST(MainThreadQueueTest, AFailingActionIsLoggedAndTheOthersRun)
{
    LogCapture log;
    MainThreadQueue queue;
    int runs = 0;
    queue.Post([] { throw std::runtime_error("decode failed"); });
    queue.Post([] { throw 42; });
    queue.Post([&] { ++runs; });
    EXPECT_THROW(queue.Post(nullptr), std::invalid_argument);
    // The two throwing actions count as drained; the refused null was not queued, so the count is
    // 3, not 4.
    EXPECT_EQ(queue.Drain(), 3u);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "decode failed"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "unknown exception"));
}

} // namespace
