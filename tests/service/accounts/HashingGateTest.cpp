#include "service/accounts/HashingGate.h"

#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <thread>

namespace service::testing {
namespace {

// Hashes beyond the running and queued ones are refused at once instead of
// tying up another request worker.
TEST(HashingGate, RunsAFewQueuesAFewAndRefusesTheRest)
{
    HashingGate gate(1, 1);
    std::optional<HashingGate::Turn> running;
    running.emplace(gate);

    std::atomic<bool> queuedRan { false };
    std::thread queued([&] {
        const HashingGate::Turn turn(gate);
        queuedRan = true;
    });
    while (gate.Waiting() == 0)
        std::this_thread::yield();
    EXPECT_THROW(HashingGate::Turn { gate }, HashingGate::Busy);
    EXPECT_FALSE(queuedRan);

    running.reset();
    queued.join();
    EXPECT_TRUE(queuedRan);
    EXPECT_NO_THROW(HashingGate::Turn { gate });
}

} // namespace
} // namespace service::testing
